#include "sheets/automation/AutomationServer.h"

#include "sheets/automation/Dispatcher.h"
#include "sheets/protocol/Fault.h"
#include "sheets/protocol/WireFormat.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tamblor::sheets::automation {

namespace unixsocket = protocol::unixsocket;
namespace wire = protocol::wire;
using Clock = std::chrono::steady_clock;

namespace {

// A caller never needs more than one whole call in hand; past this much, reading waits.
constexpr size_t kMaxPending = wire::kHeaderSize + wire::kMaxRequest;
// The objects one chain of calls keeps for its later calls (see wire::CallFlag).
constexpr size_t kMaxPromises = 4096;
// Answers gathered before they are sent together; a larger one goes out on its own.
constexpr size_t kAnswerBatch = 64 * 1024;
// How long the server asks for a caller's next call before it returns to the event loop, and the
// longest it serves one caller that way without letting the window have a turn.
constexpr std::chrono::microseconds kCallSpin{20};
constexpr std::chrono::milliseconds kServingTurn{5};

} // namespace

struct AutomationServer::Connection {
    FileDescriptor fd;
    QSocketNotifier* reader = nullptr;
    QSocketNotifier* writer = nullptr;
    std::string in;  // bytes received but not yet answered
    std::string out; // the answer being sent
    size_t sent = 0; // of out
    bool greeted = false;
    bool closing = false; // close once the answer is sent
    bool busy = false;    // one of its calls runs (and may open a dialog with its own event loop)
    // The chain of calls the caller sent without waiting (see wire::CallFlag): whether one of it
    // failed, and the objects its calls returned so far, by place.
    // How long to ask for the caller's next call before going back to the event loop.
    protocol::unixsocket::SpinPolicy spin{kCallSpin};
    bool chainFailed = false;
    std::vector<std::optional<ObjectHandle>> promises;
    // Since the connection came or a frame was last taken in: the caller has had this long to
    // greet, finish its call, or read its answer.
    Clock::time_point waitingSince = Clock::now();

    size_t buffered() const { return in.size() + out.size() - sent; }
    bool waitingForCaller() const { return !greeted || !in.empty() || !out.empty(); }
};

AutomationServer::AutomationServer(Dispatcher& dispatcher, QObject* parent)
    : AutomationServer(dispatcher, Limits{}, parent) {}

AutomationServer::AutomationServer(Dispatcher& dispatcher, Limits limits, QObject* parent)
    : QObject(parent), m_dispatcher(dispatcher), m_limits(limits) {
    m_acceptPause.setSingleShot(true);
    m_acceptPause.setInterval(m_limits.acceptPause);
    connect(&m_acceptPause, &QTimer::timeout, this, [this] { resumeAccepting(); });
    m_stallCheck.setInterval(std::max(m_limits.stall / 4, std::chrono::milliseconds(50)));
    connect(&m_stallCheck, &QTimer::timeout, this, [this] { closeStalled(); });
}

AutomationServer::~AutomationServer() = default;

void AutomationServer::listen(FileDescriptor listening) {
    const int fd = listening.get();
    // Accepting drains the queue until it would block.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] { accept(fd); });
    m_listeners.emplace_back(std::move(listening), notifier);
}

void AutomationServer::accept(int listeningFd) {
    for (;;) {
        const int accepted = ::accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        const int error = errno;
        FileDescriptor client(accepted);
        if (!client.valid()) {
            if (error == EINTR || error == ECONNABORTED)
                continue;
            // Out of descriptors (or memory): the queue stays readable, so waiting beats retrying
            // at once, which would spin.
            if (error != EAGAIN && error != EWOULDBLOCK)
                pauseAccepting();
            return;
        }
        if (unixsocket::peerUid(client.get()) != qint64(geteuid()))
            continue; // closed as it goes out of scope, unanswered
        if (connectionCount() >= m_limits.connections)
            continue; // likewise: the caller sees its connection end
        const int fd = client.get();
        auto connection = std::make_unique<Connection>();
        connection->fd = std::move(client);
        connection->reader = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connection->writer = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, this);
        connection->writer->setEnabled(false);
        connect(connection->reader, &QSocketNotifier::activated, this,
                [this, fd] { readable(fd); });
        connect(connection->writer, &QSocketNotifier::activated, this,
                [this, fd] { writable(fd); });
        m_connections.emplace(fd, std::move(connection));
        if (!m_stallCheck.isActive())
            m_stallCheck.start();
        emit connectionCountChanged(connectionCount());
    }
}

void AutomationServer::pauseAccepting() {
    for (auto& listener : m_listeners)
        listener.second->setEnabled(false);
    m_acceptPause.start();
}

void AutomationServer::resumeAccepting() {
    m_acceptPause.stop();
    for (auto& listener : m_listeners)
        listener.second->setEnabled(true);
}

// A caller in the middle of a run sends its next call within microseconds of reading an answer:
// asking for it a little while before going back to the event loop spares the loop's wake-up,
// within a turn short enough to keep the window painting.
void AutomationServer::readable(int fd) {
    const Clock::time_point start = Clock::now();
    while (serve(fd) && Clock::now() - start < kServingTurn &&
           unixsocket::arrivesWithin(fd, m_connections.at(fd)->spin)) {
    }
}

// Serves what arrived on a connection; true when it is left waiting for the next call.
bool AutomationServer::serve(int fd) {
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return false;
    Connection& connection = *it->second;
    // A call may open a modal dialog; its nested event loop must not serve this connection again.
    connection.reader->setEnabled(false);
    if (!receive(connection)) {
        drop(fd); // closed by the caller, or broken
        return false;
    }
    keepWithinBudget();
    if (!m_connections.count(fd))
        return false;
    if (!answer(connection)) {
        drop(fd);
        return false;
    }
    listenAgain(connection);
    keepWithinBudget();
    return m_connections.count(fd) && connection.out.empty() && !connection.closing;
}

void AutomationServer::writable(int fd) {
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    Connection& connection = *it->second;
    connection.writer->setEnabled(false);
    // Calls that arrived behind the answer are taken up once it is gone.
    if (!flush(connection) || (connection.out.empty() && !answer(connection)))
        return drop(fd);
    listenAgain(connection);
}

// Takes in what the caller sent, up to one whole call; false when the connection ended.
bool AutomationServer::receive(Connection& connection) {
    const bool wasEmpty = connection.in.empty();
    char buffer[16384];
    while (connection.in.size() < kMaxPending) {
        const size_t want = std::min(sizeof buffer, kMaxPending - connection.in.size());
        const ssize_t n = ::recv(connection.fd.get(), buffer, want, 0);
        if (n > 0) {
            connection.in.append(buffer, size_t(n));
            if (size_t(n) < want)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        return false;
    }
    if (wasEmpty && !connection.in.empty())
        connection.waitingSince = Clock::now();
    return true;
}

// Answers the complete frames received so far, in order, and sends their answers together: a
// chain of calls that arrived in one piece is answered in one piece, so that its caller wakes
// once. Past a batch's worth of answers not yet sent, the next call waits until they have left.
// False when the connection must close.
bool AutomationServer::answer(Connection& connection) {
    size_t used = 0;
    bool ok = true;
    while (ok && connection.out.size() - connection.sent < kAnswerBatch && !connection.closing &&
           connection.in.size() - used >= size_t(wire::kHeaderSize)) {
        const quint32 length = wire::frameLength(connection.in.data() + used);
        if (length > wire::kMaxRequest)
            return false;
        if (connection.in.size() - used - wire::kHeaderSize < length)
            break;
        const std::string_view body(connection.in.data() + used + wire::kHeaderSize, length);
        used += wire::kHeaderSize + length;
        ok = answerOne(connection, body);
    }
    ok = ok && flush(connection);
    connection.in.erase(0, used);
    if (used > 0)
        connection.waitingSince = Clock::now();
    return ok;
}

bool AutomationServer::answerOne(Connection& connection, std::string_view body) {
    wire::Reply reply;
    if (!connection.greeted) {
        // The first frame says which protocol the caller speaks; another build is told and let go.
        const wire::GreetingAnswer greeting = wire::answerGreeting(body);
        connection.greeted = greeting.accepted;
        connection.closing = !greeting.accepted;
        reply = greeting.reply;
    } else {
        wire::Request request;
        if (!wire::decodeRequest(body, request))
            return false;
        reply = answerCall(connection, request);
    }
    try {
        wire::appendReply(connection.out, reply);
    } catch (const Fault& fault) {
        wire::appendReply(connection.out, wire::Reply{false, {}, fault.description()});
    }
    return true;
}

// Carries out one call of the connection's current chain, or starts a new chain with it.
wire::Reply AutomationServer::answerCall(Connection& connection, wire::Request& request) {
    if (!(request.flags & wire::Conditional)) {
        connection.chainFailed = false;
        connection.promises.clear();
    }
    const auto resolve = [&connection](ObjectHandle& handle) {
        const quint32 index = handle.id & ~wire::kPromiseBit;
        // A promise its chain does not hold stays an id no object has, and is refused as such.
        if (wire::isPromise(handle) && index < connection.promises.size() &&
            connection.promises[index])
            handle = *connection.promises[index];
    };
    // A chain longer than any caller needs keeps no more objects, so that it holds little.
    const bool kept = connection.promises.size() < kMaxPromises;
    if (kept)
        connection.promises.emplace_back();
    wire::Reply reply;
    if (connection.chainFailed) {
        reply.ok = false;
        reply.skipped = true;
        return reply;
    }
    resolve(request.handle);
    for (Value& argument : request.arguments)
        if (auto* handle = std::get_if<ObjectHandle>(&argument))
            resolve(*handle);
    connection.busy = true;
    try {
        reply.value =
            m_dispatcher.invoke(request.handle, request.member, request.kind, request.arguments);
    } catch (const Fault& fault) {
        reply.ok = false;
        reply.description = fault.description();
    } catch (const std::exception& error) {
        // Anything else (memory for a huge part, say) fails this call, never the instance
        // and the workbooks it holds.
        reply.ok = false;
        reply.description =
            QStringLiteral("The call failed: %1").arg(QString::fromUtf8(error.what()));
    }
    connection.busy = false;
    const auto* object = std::get_if<ObjectHandle>(&reply.value);
    if (reply.ok && object && kept)
        connection.promises.back() = *object;
    if (!reply.ok || ((request.flags & wire::Keep) && !object))
        connection.chainFailed = true;
    return reply;
}

// Sends what the socket takes now, never waiting for the caller to read; false when it is gone.
bool AutomationServer::flush(Connection& connection) {
    while (connection.sent < connection.out.size()) {
        const ssize_t n =
            ::send(connection.fd.get(), connection.out.data() + connection.sent,
                   connection.out.size() - connection.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            connection.sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false;
    }
    connection.out.clear();
    connection.sent = 0;
    return true;
}

// Waits for room to send the rest of an answer, or else for the next call.
void AutomationServer::listenAgain(Connection& connection) {
    if (!connection.out.empty())
        connection.writer->setEnabled(true);
    else if (connection.closing)
        drop(connection.fd.get());
    else
        connection.reader->setEnabled(true);
}

// Past the budget, the connections holding most go first; one whose call runs is left alone.
void AutomationServer::keepWithinBudget() {
    for (;;) {
        size_t total = 0;
        int largest = -1;
        size_t largestSize = 0;
        for (const auto& [fd, connection] : m_connections) {
            total += connection->buffered();
            if (!connection->busy && connection->buffered() > largestSize) {
                largest = fd;
                largestSize = connection->buffered();
            }
        }
        if (total <= m_limits.bufferedBytes || largest < 0)
            return;
        drop(largest);
    }
}

void AutomationServer::closeStalled() {
    std::vector<int> stalled;
    for (const auto& [fd, connection] : m_connections)
        if (isStalled(*connection))
            stalled.push_back(fd);
    for (const int fd : stalled)
        drop(fd);
}

bool AutomationServer::isStalled(Connection& connection) const {
    if (connection.busy || !connection.waitingForCaller() ||
        Clock::now() - connection.waitingSince < m_limits.stall)
        return false;
    // Bytes waiting to be read, or room to send: the event loop has not got to it yet (after a
    // long call, say), so the caller is not the one stalling.
    pollfd p{connection.fd.get(), short(connection.out.empty() ? POLLIN : POLLOUT), 0};
    return ::poll(&p, 1, 0) == 0;
}

void AutomationServer::drop(int fd) {
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    for (QSocketNotifier* notifier : {it->second->reader, it->second->writer}) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    m_connections.erase(it);
    if (m_connections.empty())
        m_stallCheck.stop();
    // A descriptor is free again.
    if (m_acceptPause.isActive())
        resumeAccepting();
    emit connectionCountChanged(connectionCount());
}

} // namespace tamblor::sheets::automation
