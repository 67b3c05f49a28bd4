#pragma once

#include "sheets/protocol/UnixSocket.h"

#include <QString>

namespace tamblor::sheets::protocol {

// An exclusive lock on a file (created when missing, never through a link), held while it lives,
// so that two processes never both decide the same thing at once.
class LockFile {
public:
    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    FileDescriptor m_fd;
};

} // namespace tamblor::sheets::protocol
