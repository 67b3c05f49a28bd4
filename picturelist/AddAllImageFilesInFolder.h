#pragma once

#include "folderscan/Yield.h"

#include <QStringList>

namespace tamblor::platform {
class DialogService;
class MessageBoxService;
class SettingsStore;
class StopRequest;
} // namespace tamblor::platform

namespace tamblor::picturelist {

class PictureListModel;
class WindowPointer;

// "Add All Image File(s) In Folder": asks for an extension and a folder, then appends every file
// of that folder and all its subfolders with that extension, level by level. The window is busy
// while the folders are scanned; yield lets it repaint and handle input meanwhile. The system
// folders (see SystemFolders) and everything below them are left out. Once stop is requested the
// scan ends at its next yield, keeping what it added; stopped during the folder walk, it still
// adds the files of the folders the walk has read.
void addAllImageFilesInFolder(PictureListModel& list, WindowPointer& pointer,
                              platform::DialogService& dialogs, platform::SettingsStore& settings,
                              platform::MessageBoxService& boxes, const folderscan::Yield& yield,
                              const QStringList& systemFolders = {},
                              const platform::StopRequest* stop = nullptr);

} // namespace tamblor::picturelist
