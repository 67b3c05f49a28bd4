#include "platform/SettingsStore.h"

#include <array>

namespace tamblor::platform {

namespace {
constexpr std::array<SettingInfo, 35> kSettings{{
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
    // The picture options. Lengths are kept as typed, with their unit ("6cm").
    {SettingKey::PictureSize, "PictureSize", "natural"}, // natural, width, height or fit
    {SettingKey::PictureWidth, "PictureWidth", "6cm"},
    {SettingKey::PictureHeight, "PictureHeight", "4cm"},
    {SettingKey::Enlarge, "Enlarge", "0"},
    {SettingKey::Upright, "Upright", "1"},
    {SettingKey::Shrink, "Shrink", "0"},
    {SettingKey::MaxPixels, "MaxPixels", "1600"},
    {SettingKey::JpegQuality, "JpegQuality", "85"},
    {SettingKey::StartCell, "StartCell", ""},                // empty: the active cell
    {SettingKey::FilePlacement, "FilePlacement", "stacked"}, // stacked, right or below
    {SettingKey::Wrap, "Wrap", "0"},                         // 0: one endless row or column
    {SettingKey::Gap, "Gap", "0pt"},
    {SettingKey::CellPerPicture, "CellPerPicture", "0"},
    {SettingKey::Caption, "Caption", "none"}, // none, right or below
    {SettingKey::CaptionLink, "CaptionLink", "0"},
    {SettingKey::SheetNames, "SheetNames", "asis"}, // asis or tidy
    {SettingKey::Match, "Match", "0"},
    {SettingKey::MatchSheet, "MatchSheet", ""}, // empty: the active sheet
    {SettingKey::MatchNameColumn, "MatchNameColumn", "A"},
    {SettingKey::MatchFirstRow, "MatchFirstRow", "2"},
    {SettingKey::MatchPictureColumn, "MatchPictureColumn", "B"},
    {SettingKey::LengthUnit, "LengthUnit", ""}, // empty: the locale's unit
    // The main window's position and size when it was last closed: "x,y,width,height".
    {SettingKey::WindowPlacement, "WindowPlacement", ""},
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
