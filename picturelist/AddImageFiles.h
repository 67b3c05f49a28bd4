#pragma once

#include <QString>
#include <QStringList>

namespace tamblor::platform {
class DialogService;
class MessageBoxService;
class SettingsStore;
} // namespace tamblor::platform

namespace tamblor::picturelist {

class PictureListModel;

struct AddFilesDialog {
    // Characters the dialog's buffer holds for the folder, the names and their separators.
    static constexpr int kBufferCharacters = 30000;
};

// The dialog's one file-type entry: every picture extension, in this order.
QString imageFileFilter();
// Those extensions, lower case, without the dot.
QStringList imageFileExtensions();
// The characters a selection needs in the dialog's buffer: the folder and NUL, each name and
// NUL, and a final NUL.
qsizetype selectionBufferLength(const QStringList& files);

// "Add Image File(s)": the files picked in the open dialog are appended. One file is added as the
// dialog gave it; several are joined from their folder and names. The dialog opens in the folder
// of the files added last, which the settings keep across starts.
void addImageFiles(PictureListModel& list, platform::DialogService& dialogs,
                   platform::SettingsStore& settings, platform::MessageBoxService& boxes);

} // namespace tamblor::picturelist
