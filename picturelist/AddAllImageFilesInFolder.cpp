/*
 * Asks for a file extension and then a folder, remembers both in the settings, walks the folder
 * and its subfolders, and adds the files matching the extension to the picture list. Each step is
 * wrapped by the guard with its own step number. An empty or cancelled answer to either question
 * returns before the next step. The pointer shows an hourglass from the walk until the collected
 * files are flushed.
 */
#include "picturelist/AddAllImageFilesInFolder.h"

#include "folderscan/AddFolder.h"
#include "folderscan/SystemFolders.h"
#include "picturelist/FolderFiles.h"
#include "picturelist/PictureListModel.h"
#include "picturelist/WindowPointer.h"

#include "guard/Guard.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"
#include "platform/StopRequest.h"

namespace tamblor::picturelist {

using platform::SettingKey;

void addAllImageFilesInFolder(PictureListModel& list, WindowPointer& pointer,
                              platform::DialogService& dialogs, platform::SettingsStore& settings,
                              platform::MessageBoxService& boxes, const folderscan::Yield& yield,
                              const QStringList& systemFolders, const platform::StopRequest* stop) {
    guard::Guard g(guard::GuardedProcedure::PushButton4Click, boxes);
    QString answer;
    g.line(100, [&] {
        answer = dialogs
                     .inputText(QStringLiteral("Enter file extension to load:\r\r(* for all files, "
                                               "txt for all txt files, doc for all doc files, "
                                               "etc.)"),
                                boxes.applicationTitle(), settings.read(SettingKey::Extension))
                     .value_or(QString());
    });
    // A cancelled dialog also yields an empty answer through value_or, so both end here, before
    // anything is written to the settings.
    if (g.test(102, [&] { return answer.isEmpty(); }))
        return;
    // The extension is saved before the folder is asked for, so it is kept even when the folder
    // choice is cancelled.
    g.line(104, [&] { settings.write(SettingKey::Extension, answer); });
    QString lastFolder;
    g.line(106, [&] { lastFolder = settings.read(SettingKey::LastFolder); });
    QString folder;
    g.line(333, [&] {
        folder = dialogs.chooseFolder(QStringLiteral("Please select folder:"), lastFolder);
    });
    if (g.test(334, [&] { return folder.isEmpty(); }))
        return;
    g.line(108, [&] { settings.write(SettingKey::LastFolder, folder); });
    g.line(110, [&] { pointer.setWindowPointer(MousePointer::Hourglass); });
    FolderFiles files(list, yield);
    QStringList folders;
    // The trailing slash is part of each entry; chopped(1) strips it again when the cache is asked
    // about the folder.
    g.line(112, [&] { folders = QStringList{folder + QLatin1Char('/')}; });
    g.line(114, [&] {
        const folderscan::SystemFolders system(systemFolders);
        folderscan::AddFolder::GetSubDirectories2016(folders, true, boxes, files.yield(),
                                                     files.cache(), &system, stop);
    });
    // E.g. the answer "jpg" gives "*.jpg" and "*" gives "*.*".
    const QString pattern = QStringLiteral("*.") + answer;
    // Stopped in the walk: only the folders it read, from what it kept of them.
    const auto stopped = [stop] { return stop && stop->requested(); };
    // Read once, right after the walk, so the loop can tell a stop during the walk from one during
    // the adding.
    const bool stoppedInWalk = stopped();
    for (const QString& entry : std::as_const(folders)) {
        // Stopped in the walk: only the folders the cache holds are added; the rest are skipped.
        if (stoppedInWalk && !files.cache()->holds(entry.chopped(1)))
            continue;
        // A stop during the adding ends the loop; folders already added stay in the list.
        if (!stoppedInWalk && stopped())
            break;
        g.line(116, [&] { files.addFolder(entry, pattern); });
    }
    // Flushed even after a stop, so the files collected so far still reach the list.
    g.line(118, [&] { files.flush(); });
    g.line(120, [&] { pointer.setWindowPointer(MousePointer::Default); });
}

} // namespace tamblor::picturelist
