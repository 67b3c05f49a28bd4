// Scans one folder as the folder button does and prints what it found, one line each:
// "D <folder entry>", then "F <path>" for every file matching the pattern, then "BOXES <n>".
// The permission tests run it under another user id.
#include "folderscan/AddFolder.h"

#include "platform/ScriptedMessageBoxService.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace tamblor::folderscan;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    tamblor::platform::ScriptedMessageBoxService boxes;
    QStringList folders{args.at(1) + QLatin1Char('/')};
    AddFolder::GetSubDirectories2016(folders, true, boxes, [] {});
    QTextStream out(stdout);
    for (const QString& folder : folders)
        out << "D " << folder << '\n';
    for (const QString& folder : folders) {
        for (const QString& path : AddFolder::imagePathsInFolder(folder.chopped(1), args.at(2)))
            out << "F " << path << '\n';
    }
    out << "BOXES " << boxes.boxes().size() << '\n';
    return 0;
}
