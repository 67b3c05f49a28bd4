#pragma once

#include "folderscan/Yield.h"

#include <QStringList>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::picturelist {

class PictureListModel;

// Files and folders dropped on the list, in drop order: a file is appended as it is, a folder
// adds every file of its tree, level by level. A path that fails in any way is passed over; the
// drop never stops the program. The system folders (see SystemFolders) and everything below them
// are left out of dropped folders.
void dropFiles(PictureListModel& list, const QStringList& paths, platform::MessageBoxService& boxes,
               const folderscan::Yield& yield, const QStringList& systemFolders = {});

} // namespace tamblor::picturelist
