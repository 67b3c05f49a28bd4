#pragma once

#include <QString>
#include <QStringList>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::cli {

// The pictures of a command line's paths, in order, and the paths that could not be used.
struct CollectedPictures {
    QStringList pictures;
    // "PATH: reason", one per path that is neither a file nor a folder.
    QStringList problems;
};

// Each path that is a file is taken as it is (made absolute); each folder is scanned as "Add All
// Image File(s) In Folder" scans it: the folder and every subfolder level by level, with the same
// skip rules, each folder's files in its natural name order. Inside folders only files with one
// of the extensions count (every picture extension of the add-files filter when empty). Failures
// of the scan itself are reported through boxes, as in the window.
CollectedPictures collectPictures(const QStringList& paths, const QStringList& extensions,
                                  platform::MessageBoxService& boxes);

} // namespace tamblor::cli
