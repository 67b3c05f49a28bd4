#pragma once

#include "folderscan/Yield.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tamblor::platform {
class MessageBoxService;
class StopRequest;
} // namespace tamblor::platform

namespace tamblor::folderscan {
class FolderCache;
class SystemFolders;
} // namespace tamblor::folderscan

namespace tamblor::folderscan::AddFolder {

// Limits of the folder walk.
struct ScanLimit {
    // A folder path (with its trailing "/") this long is not searched for subfolders, and a
    // subfolder name this long is skipped.
    static constexpr int kMaxPath = 260;
};

// Extends folders (each ending in "/") with the subfolders below its entries, level by level:
// each level grouped by parent in the parents' order. Hidden system folders, names that no path
// can carry safely, and everything below them are left out; a folder that cannot be listed
// (permission denied, vanished) is removed without a message. Other failures show the error
// report and the pass goes on. A cache keeps what the walk read for the file pass after it. The
// desktop's system folders, when given, count as hidden system folders. Once stop is requested
// the walk reads no further folder.
void GetSubDirectories2016(QStringList& folders, bool recurse, platform::MessageBoxService& boxes,
                           const Yield& yield, FolderCache* cache = nullptr,
                           const SystemFolders* system = nullptr,
                           const platform::StopRequest* stop = nullptr);

// A file that a listing found.
struct FoundFile {
    QString name;
    // Hidden and otherwise a plain writable file (attribute value 34): never added to the list.
    bool hiddenPlain = false;
};

// The existing files of a folder (with or without trailing "/") whose names match the wildcard
// pattern, hidden files included, in natural name order. Folders, devices, FIFOs and sockets are
// never listed and never opened. A cache that holds the folder's listing is used instead of the
// file system.
std::vector<FoundFile> listFoundFiles(const QString& folder, const QString& pattern,
                                      FolderCache* cache = nullptr);
// The names of listFoundFiles; empty when nothing matched.
QStringList ListFilesInFolder(const QString& folder, const QString& pattern);

// True when the path leads to a regular file; never raises an error.
bool IsExistingFile(const QString& path);

// True when a name holds a control character (below 32 or from 127 to 159) or "?".
bool HasUnsafeCharacters(const QString& name);

// Wildcard match as the file system's own: "*" and "?", letter case ignored; "*.*" matches every
// name, also one without a dot.
bool matchesPattern(const QString& name, const QString& pattern);

// The picture list texts for the files of one folder (without trailing "/") that match the
// pattern: names beginning with "~" and hidden files that are otherwise plain (attribute value
// 34) are left out; each path is folder + "/" + name with its separators collapsed.
QStringList imagePathsInFolder(const QString& folder, const QString& pattern,
                               FolderCache* cache = nullptr);

} // namespace tamblor::folderscan::AddFolder
