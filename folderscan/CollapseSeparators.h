#pragma once

#include <QString>

namespace tamblor::folderscan {

// Cleans a path built by joining a folder and a name: every run of "/" becomes one "/", the
// leading run too (POSIX has no network prefix to keep).
QString CollapseSeparators(const QString& path);

} // namespace tamblor::folderscan
