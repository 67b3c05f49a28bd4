#include "SettingsStore.h"

#include <array>

namespace tamblor::platform {

namespace {
constexpr std::array<SettingInfo, 12> kSettings{{
    {SettingKey::Option1, "Option1", "0"},
    {SettingKey::Option2, "Option2", "1"},
    {SettingKey::Option3, "Option3", "0"},
    {SettingKey::Option4, "Option4", "0"},
    {SettingKey::Option5, "Option5", "1"},
    {SettingKey::Option6, "Option6", "0"},
    {SettingKey::Text1, "Text1", ""},
    {SettingKey::Extension, "Extension", "jpg"},
    {SettingKey::LastFolder, "LastFolder", ""},
    // The folder of the files "Add Image File(s)" added last; its dialog opens there.
    {SettingKey::ImageFolder, "ImageFolder", ""},
    {SettingKey::Snapshot, "Snapshot", ""},
    // Which spreadsheet application "Excel.Application" creates: "builtin", "calc" or empty.
    {SettingKey::SpreadsheetApplication, "SpreadsheetApplication", ""},
}};
} // namespace

const SettingInfo& settingInfo(SettingKey key) {
    for (const auto& info : kSettings) {
        if (info.key == key)
            return info;
    }
    return kSettings.front(); // unreachable: every key has a row
}

} // namespace tamblor::platform
