/*
 * Reports whether a path leads to a folder, following links, with a single stat call.
 */
#include "folderscan/IsDirectory.h"

#include <QFile>

#include <sys/stat.h>

namespace tamblor::folderscan {

bool IsDirectory(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace tamblor::folderscan
