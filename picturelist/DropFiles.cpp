/*
 * Adds dropped paths through one FolderFiles, which batches the appends; its pending entries are
 * appended when it goes out of scope at the end of dropFiles.
 */
#include "picturelist/DropFiles.h"

#include "folderscan/AddFolder.h"
#include "folderscan/IsDirectory.h"
#include "folderscan/SystemFolders.h"
#include "picturelist/FolderFiles.h"

namespace tamblor::picturelist {

void dropFiles(PictureListModel& list, const QStringList& paths, platform::MessageBoxService& boxes,
               const folderscan::Yield& yield, const QStringList& systemFolders) {
    FolderFiles files(list, yield);
    const folderscan::SystemFolders system(systemFolders);
    for (const QString& path : paths) {
        try {
            if (!folderscan::IsDirectory(path)) {
                files.addPath(path);
                continue;
            }
            // The walk needs the trailing '/'. Its yield and cache come from files, so addFolder
            // can use what the walk read.
            QStringList folders{path + QLatin1Char('/')};
            folderscan::AddFolder::GetSubDirectories2016(folders, true, boxes, files.yield(),
                                                         files.cache(), &system);
            for (const QString& entry : std::as_const(folders))
                files.addFolder(entry, QStringLiteral("*.*"));
        } catch (...) {
            // A vanished or unreadable path adds what it could; the next path goes on.
        }
    }
}

} // namespace tamblor::picturelist
