/*
 * Opens or creates the lock file, readable by its owner only, and blocks in flock until it holds
 * the exclusive lock; if the open fails, nothing is locked.
 */
#include "sheets/protocol/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>

namespace tamblor::sheets::protocol {

LockFile::LockFile(const QString& path)
    : m_fd(
          ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (m_fd.valid())
        ::flock(m_fd.get(), LOCK_EX);
}

LockFile::~LockFile() {
    if (m_fd.valid())
        ::flock(m_fd.get(), LOCK_UN);
}

} // namespace tamblor::sheets::protocol
