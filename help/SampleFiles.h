#pragma once

#include <QString>
#include <functional>

namespace tamblor::platform {
class DesktopService;
class MessageBoxService;
class SettingsStore;
} // namespace tamblor::platform

namespace tamblor::picturelist {
class PictureListModel;
}

namespace tamblor::help {

// The key that scrambles the record of the sample pictures.
inline constexpr char kSampleKey[] = "mulberry";

// Scrambles the text's UTF-8 bytes one by one with the key's bytes; the result holds one
// character (code 1 to 255) per byte, so every path survives the record.
QString ScrambleText(const QString& text, const QString& key);
QString UnscrambleText(const QString& text, const QString& key);

// True when an entry's text equals the text exactly.
bool IsInList(const picturelist::PictureListModel& list, const QString& text);

// The samples folder of a program folder.
QString samplesFolder(const QString& programFolder);

// Records the sample pictures of the program folder, scrambled, in the settings.
void firstRunSampleStep(platform::SettingsStore& settings, const QString& programFolder);

struct SampleServices {
    platform::SettingsStore& settings;
    platform::MessageBoxService& boxes;
    platform::DesktopService& desktop;
    QString programFolder;
};

// Appends the recorded samples that still exist and are not in the list yet, then offers to
// open the samples folder.
void LoadSampleFiles(picturelist::PictureListModel& list, const SampleServices& services);

// The button: loads the samples, guarded.
void loadSampleFilesGuarded(picturelist::PictureListModel& list, const SampleServices& services);

} // namespace tamblor::help
