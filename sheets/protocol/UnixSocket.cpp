/*
 * Wraps local stream sockets in plain POSIX calls: FileDescriptor owns each descriptor, listenAt
 * and connectTo build one from a path through addressOf and newSocket, and failures become a Fault
 * with strerror's text. The send and read helpers retry interrupted calls and wait in poll with a
 * bound, so a stalled peer ends in false or TimedOut instead of a hang. readSome and arrivesWithin
 * share the caller's SpinPolicy: they ask its next() how long to spin, then tell it through
 * caught() whether that spin found data, which shapes the following wait.
 */
#include "sheets/protocol/UnixSocket.h"

#include "sheets/protocol/Fault.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tamblor::sheets::protocol {

// Releasing first and resetting then closes this object's old descriptor and takes over the
// other's, leaving the other at -1 so its destructor closes nothing.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

// Hands the descriptor over without closing it; the caller then owns it and this object is left
// invalid.
int FileDescriptor::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

// Closes the held descriptor, if any, before taking fd; the destructor passes -1, which only
// closes.
void FileDescriptor::reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

namespace unixsocket {

namespace {

// Must run while errno still holds the failing call's code; each caller passes it straight into
// its message.
QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The address is zeroed first and a path of sun_path's size or longer is refused, so a zero byte
// always ends the copied name; on Linux, where sun_path has 108 bytes, 107 bytes is the longest
// path accepted.
sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray local = path.toLocal8Bit();
    if (size_t(local.size()) >= sizeof address.sun_path)
        throw Fault(ErrorKind::System, QStringLiteral("The socket path %1 is too long.").arg(path));
    std::memcpy(address.sun_path, local.constData(), size_t(local.size()));
    return address;
}

// SOCK_CLOEXEC keeps the descriptor from passing into programs this process starts.
FileDescriptor newSocket() {
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        throw Fault(ErrorKind::System,
                    QStringLiteral("Cannot create a socket: %1").arg(systemReason()));
    return fd;
}

} // namespace

// bind fails when any file already exists at path, so a leftover socket file has to be gone before
// this call; the backlog of 64 bounds the connections waiting to be accepted.
FileDescriptor listenAt(const QString& path) {
    const sockaddr_un address = addressOf(path);
    FileDescriptor fd = newSocket();
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw Fault(ErrorKind::System,
                    QStringLiteral("Cannot listen at %1: %2").arg(path, systemReason()));
    if (::listen(fd.get(), 64) != 0)
        throw Fault(ErrorKind::System,
                    QStringLiteral("Cannot listen at %1: %2").arg(path, systemReason()));
    return fd;
}

// connect is repeated only when a signal interrupted it; any other failure throws at once.
FileDescriptor connectTo(const QString& path) {
    const sockaddr_un address = addressOf(path);
    FileDescriptor fd = newSocket();
    int rc;
    do {
        rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        throw Fault(ErrorKind::System,
                    QStringLiteral("Cannot connect to %1: %2").arg(path, systemReason()));
    return fd;
}

// The connection made here is closed again as soon as the temporary FileDescriptor is destroyed;
// only whether connect succeeded counts.
bool isAnswering(const QString& path) {
    try {
        connectTo(path);
        return true;
    } catch (const Fault&) {
        return false;
    }
}

// The result is qint64 so that -1 cannot be mistaken for any real user id; SO_PEERCRED gives the
// peer's credentials as the kernel recorded them at connect.
qint64 peerUid(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return credentials.uid;
}

// 0 serves as unknown because no peer process has id 0.
pid_t peerPid(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return 0;
    return credentials.pid;
}

bool sendAll(int fd, const char* data, size_t size) {
    // A peer that stops reading must not hold the sender for ever.
    int waitsLeft = 50;
    while (size > 0) {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of SIGPIPE, which
        // the n <= 0 test below reports as false.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // 50 waits of at most 100 ms each give the roughly five seconds the header names; a
            // poll that times out just lets send try again.
            if (waitsLeft-- == 0 || ::poll(&p, 1, 100) < 0)
                return false;
            continue;
        }
        // Any other error, and a send of zero bytes, counts as the peer being gone.
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Also returns Closed on any error other than EINTR or EAGAIN and when the peer closes before size
// bytes came; what was read until then stays in data.
ReadResult readExactly(int fd, char* data, size_t size,
                       std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    while (size > 0) {
        // Try first: the answer is usually there already, which spares a poll per call.
        const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= size_t(n);
            continue;
        }
        if (n == 0)
            return ReadResult::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return ReadResult::Closed;
        // The remainder is truncated to whole milliseconds, so 0.4 ms left counts as 0 and ends
        // the read as TimedOut.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return ReadResult::TimedOut;
        pollfd p{fd, POLLIN, 0};
        // One millisecond is added to the truncated remainder so that 250.7 ms left waits 251 ms
        // and reaches the deadline; the cap of 60 000 ms keeps the value inside an int, and a poll
        // that times out only loops to recv again.
        const int rc = ::poll(&p, 1, int(std::min<long long>(left + 1, 60'000)));
        if (rc < 0 && errno != EINTR)
            return ReadResult::Closed;
    }
    return ReadResult::Done;
}

// Trace with the constants: while fewer than 8 spins in a row missed, every wait spins; after
// that, calls 1 to 15 return 0 and the 16th returns m_spin and restarts the count, so one wait in
// 16 tries spinning.
std::chrono::microseconds SpinPolicy::next() {
    if (m_missed < kMissesBeforeSleeping)
        return m_spin;
    if (++m_waitsSinceTry < kTryAgainEvery)
        return std::chrono::microseconds(0);
    m_waitsSinceTry = 0;
    return m_spin;
}

// One catch resets the misses, so the reader spins on every wait again; misses stop counting at 8,
// the point where next() switches to sleeping.
void SpinPolicy::caught(bool caught) {
    if (caught)
        m_missed = 0;
    else if (m_missed < kMissesBeforeSleeping)
        ++m_missed;
}

// Reads at most one 64 KiB chunk per call; anything the caller needs beyond that takes further
// calls.
ReadResult readSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline,
                    SpinPolicy& spin) {
    using namespace std::chrono;
    char chunk[65536];
    bool spinning = false;
    steady_clock::time_point spinEnd;
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            if (spinning)
                spin.caught(true);
            into.append(chunk, size_t(n));
            return ReadResult::Done;
        }
        if (n == 0)
            return ReadResult::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return ReadResult::Closed;
        const auto now = steady_clock::now();
        // A default spinEnd marks that the policy has not been asked in this call, so it is asked
        // once per call even when poll later wakes the loop without data; a zero spin sets spinEnd
        // to now, which also stops it being asked again.
        if (!spinning && spinEnd == steady_clock::time_point()) {
            const microseconds length = spin.next();
            spinEnd = now + length;
            spinning = length.count() > 0;
        }
        // Busy loop: recv is tried again without sleeping until the spin runs out.
        if (spinning && now < spinEnd)
            continue;
        // A spin that ran out is reported as a miss exactly once; from then on the loop only
        // polls.
        if (spinning) {
            spin.caught(false);
            spinning = false;
        }
        const auto left = duration_cast<milliseconds>(deadline - now).count();
        if (left <= 0)
            return ReadResult::TimedOut;
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, int(std::min<long long>(left + 1, 60'000)));
        if (rc < 0 && errno != EINTR)
            return ReadResult::Closed;
    }
}

// Unlike readSome this never sleeps: with a zero spin from the policy it returns false at once and
// leaves the waiting to the caller.
bool arrivesWithin(int fd, SpinPolicy& spin) {
    using namespace std::chrono;
    const microseconds length = spin.next();
    if (length.count() <= 0)
        return false;
    const auto spinEnd = steady_clock::now() + length;
    do {
        char byte;
        // MSG_PEEK leaves the byte in the socket for the caller's next read.
        const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        // A closed connection counts too: the caller's read finds out at once.
        if (n >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            spin.caught(true);
            return true;
        }
    } while (steady_clock::now() < spinEnd);
    spin.caught(false);
    return false;
}

} // namespace unixsocket
} // namespace tamblor::sheets::protocol
