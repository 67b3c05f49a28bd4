#pragma once

#include "folderscan/SystemFolders.h"

#include <QString>

#include <optional>
#include <sys/stat.h>

namespace tamblor::folderscan {

// The attribute bits that the folder rules speak of, as this system derives them.
enum class FileAttribute : int {
    ReadOnly = 1,        // the owner has no write permission
    Hidden = 2,          // the name begins with "."
    System = 4,          // set on the desktop's system folders (SystemFolders), with hidden
    Directory = 16,      // the path leads to a folder
    Archive = 32,        // the path leads to a regular file
    ReparsePoint = 1024, // the path itself is a symbolic link
};

// Attribute values that the folder rules single out.
struct AttributeRule {
    static constexpr int kHiddenSystemFolder = 22;     // hidden + system + directory
    static constexpr int kHiddenSystemJunction = 1046; // the same with a reparse point
    static constexpr int kHiddenArchiveFile = 34;      // hidden + archive: such files are not added
};

// The attribute value of an entry: its name, its own status and the status it leads to; an entry
// that is one of the system folders is hidden and system.
int attributeValue(const QString& name, bool isLink, const struct stat& target,
                   const SystemFolders& system = {});
// The attribute value of a path; nothing when the path cannot be examined.
std::optional<int> fileAttributes(const QString& path, const SystemFolders& system = {});
// True for the hidden system folders that scans leave out with all below them.
bool isHiddenSystemFolder(const QString& path, const SystemFolders& system = {});
// True when the path is the root folder ("/", also written with more slashes).
bool isRootFolder(const QString& path);

} // namespace tamblor::folderscan
