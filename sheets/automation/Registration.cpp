#include "Registration.h"

#include "Fault.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::sheets::automation {

namespace {

unsigned long inodeOf(const QString& path) {
    struct stat st {};
    return lstat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

// Holds an exclusive lock on a file while registering, so two instances never both decide the
// name is free.
class LockFile {
public:
    explicit LockFile(const QString& path)
        : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                      0600)) {
        if (m_fd.valid())
            ::flock(m_fd.get(), LOCK_EX);
    }
    ~LockFile() {
        if (m_fd.valid())
            ::flock(m_fd.get(), LOCK_UN);
    }

private:
    FileDescriptor m_fd;
};

} // namespace

FileDescriptor Registration::claim() {
    m_folder.ensure();
    const QString name = m_folder.registeredSocket();
    LockFile lock(m_folder.registrationLock());
    if (inodeOf(name) != 0) {
        if (unixsocket::isAnswering(name))
            return {};
        ::unlink(name.toLocal8Bit().constData()); // left behind by an instance that died
    }
    FileDescriptor listening = unixsocket::listenAt(name);
    m_holds = true;
    return listening;
}

Registration::~Registration() {
    if (!holds())
        return;
    const QString name = m_folder.registeredSocket();
    LockFile lock(m_folder.registrationLock());
    // Only remove the name while it is still ours: the socket under it answers from this process.
    // (An inode number alone could have been reused by a newer registration.)
    try {
        const FileDescriptor probe = unixsocket::connectTo(name);
        if (unixsocket::peerPid(probe.get()) == ::getpid())
            ::unlink(name.toLocal8Bit().constData());
    } catch (const Fault&) {
        // Nobody answers there: not ours any more.
    }
}

} // namespace tamblor::sheets::automation
