#pragma once

#include <QString>
#include <chrono>
#include <string>
#include <sys/types.h>

namespace tamblor::sheets::protocol {

// An owned file descriptor, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// Stream sockets on the local machine. Failures throw Fault with the system's reason.
namespace unixsocket {

// A socket bound to path and listening; close-on-exec.
FileDescriptor listenAt(const QString& path);
// A connection to the socket at path; close-on-exec.
FileDescriptor connectTo(const QString& path);
// Whether something is accepting connections at path.
bool isAnswering(const QString& path);
// The user id of the process at the other end of a connection, or -1 when unknown.
qint64 peerUid(int fd);
// The process id at the other end, or 0 when unknown.
pid_t peerPid(int fd);

// Sends everything; false when the other end is gone or has not read for about five seconds.
// Never raises SIGPIPE.
bool sendAll(int fd, const char* data, size_t size);

enum class ReadResult { Done, Closed, TimedOut };
// Reads exactly size bytes before the deadline.
ReadResult readExactly(int fd, char* data, size_t size,
                       std::chrono::steady_clock::time_point deadline);
// How long a reader asks again, without sleeping, before it sleeps on its socket. Asking again
// pays when the other end answers within microseconds, sooner than a sleeping thread wakes; on a
// busy machine it does not, and only takes the processor from the other end. So after a run of
// spins that caught nothing the reader sleeps at once, and spins again only now and then to see
// whether that has changed.
class SpinPolicy {
public:
    explicit SpinPolicy(std::chrono::microseconds spin) : m_spin(spin) {}
    // The spin for the next wait.
    std::chrono::microseconds next();
    // Whether that spin caught what it waited for.
    void caught(bool caught);

    static constexpr int kMissesBeforeSleeping = 8;
    static constexpr int kTryAgainEvery = 16;

private:
    std::chrono::microseconds m_spin;
    int m_missed = 0;
    int m_waitsSinceTry = 0;
};

// Appends what has arrived, at least one byte, to into before the deadline, spinning first as
// the policy says.
ReadResult readSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline,
                    SpinPolicy& spin);
// True when bytes arrive within the policy's spin, asked for without sleeping; the bytes stay
// unread.
bool arrivesWithin(int fd, SpinPolicy& spin);

} // namespace unixsocket
} // namespace tamblor::sheets::protocol
