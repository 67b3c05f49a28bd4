#include "sheets/automation/Registration.h"

#include "sheets/protocol/Fault.h"
#include "sheets/protocol/LockFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::sheets::automation {

namespace unixsocket = protocol::unixsocket;
using protocol::LockFile;

namespace {

unsigned long inodeOf(const QString& path) {
    struct stat st {};
    return lstat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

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
    } catch (const protocol::Fault&) {
        // Nobody answers there: not ours any more.
    }
}

} // namespace tamblor::sheets::automation
