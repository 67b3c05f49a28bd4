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
// Appends what has arrived, at least one byte, to into before the deadline. For the first spin
// it asks again without sleeping: an answer that comes within microseconds is taken without the
// wake-up latency of a sleeping thread.
ReadResult readSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline,
                    std::chrono::microseconds spin);
// True when bytes arrive within the spin, asked for without sleeping; the bytes stay unread.
bool arrivesWithin(int fd, std::chrono::microseconds spin);

} // namespace unixsocket
} // namespace tamblor::sheets::protocol
