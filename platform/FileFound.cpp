/*
 * Checks existence with stat, which follows symbolic links, so a dangling link counts as not
 * found.
 */
#include "platform/FileFound.h"

#include <QFile>
#include <sys/stat.h>

namespace tamblor::platform {

bool FileFound(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace tamblor::platform
