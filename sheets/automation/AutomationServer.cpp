#include "AutomationServer.h"

#include "Dispatcher.h"
#include "Fault.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tamblor::sheets::automation {

struct AutomationServer::Connection {
    FileDescriptor fd;
    QSocketNotifier* notifier = nullptr;
    std::string pending; // bytes received but not yet answered
};

AutomationServer::AutomationServer(Dispatcher& dispatcher, QObject* parent)
    : QObject(parent), m_dispatcher(dispatcher) {}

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
        FileDescriptor client(
            ::accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!client.valid())
            return; // nothing more pending
        if (unixsocket::peerUid(client.get()) != qint64(geteuid())) {
            ++m_refused;
            continue; // closed as it goes out of scope, unanswered
        }
        const int fd = client.get();
        auto connection = std::make_unique<Connection>();
        connection->fd = std::move(client);
        connection->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(connection->notifier, &QSocketNotifier::activated, this, [this, fd] { serve(fd); });
        m_connections.emplace(fd, std::move(connection));
        emit connectionCountChanged(connectionCount());
    }
}

void AutomationServer::serve(int fd) {
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    Connection& connection = *it->second;
    // A call may open a modal dialog; its nested event loop must not serve this connection again.
    connection.notifier->setEnabled(false);
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            connection.pending.append(buffer, size_t(n));
            if (size_t(n) < sizeof buffer)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        drop(fd); // closed by the caller, or broken
        return;
    }
    if (!answer(connection))
        drop(fd);
    else if (m_connections.count(fd))
        connection.notifier->setEnabled(true);
}

// Answers every complete request received so far; false when the connection must close.
bool AutomationServer::answer(Connection& connection) {
    size_t used = 0;
    const int fd = connection.fd.get();
    while (connection.pending.size() - used >= size_t(wire::kHeaderSize)) {
        const quint32 length = wire::frameLength(connection.pending.data() + used);
        if (length > wire::kMaxFrame)
            return false;
        if (connection.pending.size() - used - wire::kHeaderSize < length)
            break;
        const std::string_view body(connection.pending.data() + used + wire::kHeaderSize, length);
        used += wire::kHeaderSize + length;
        wire::Request request;
        if (!wire::decodeRequest(body, request))
            return false;
        wire::Reply reply;
        try {
            reply.value = m_dispatcher.invoke(request.handle, request.member, request.kind,
                                              request.arguments);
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
        std::string out;
        wire::appendReply(out, reply);
        if (!unixsocket::sendAll(fd, out.data(), out.size()))
            return false;
    }
    connection.pending.erase(0, used);
    return true;
}

void AutomationServer::drop(int fd) {
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    it->second->notifier->setEnabled(false);
    it->second->notifier->deleteLater();
    m_connections.erase(it);
    emit connectionCountChanged(connectionCount());
}

} // namespace tamblor::sheets::automation
