#pragma once

#include <QString>

namespace tamblor::folderscan {

// True when the path names a folder (following symbolic links); false when it cannot be examined.
bool IsDirectory(const QString& path);

} // namespace tamblor::folderscan
