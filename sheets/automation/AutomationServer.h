#pragma once

#include "sheets/protocol/UnixSocket.h"
#include "sheets/protocol/WireFormat.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace tamblor::sheets::automation {

using protocol::FileDescriptor;

class Dispatcher;

// Answers member calls that arrive over local sockets. Only connections from this process's own
// user are served; any other is closed at once. Each request is answered before the next one is
// read, so calls run in the order the caller made them. A caller of the same user cannot hold the
// instance either: answers are sent without waiting, connections and the bytes they hold are
// bounded, a connection that stalls is closed, and running out of descriptors pauses accepting.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        // Connections served at once; more are closed as they arrive.
        int connections = 64;
        // Bytes received and not yet answered plus answers not yet sent, of all connections
        // together; past it the connection holding most is closed.
        size_t bufferedBytes = 16u * 1024u * 1024u;
        // A connection that has not greeted, holds part of a call, or leaves an answer unread
        // this long is closed. One that waits between whole calls is never closed.
        std::chrono::milliseconds stall{10'000};
        // How long accepting pauses when the process has no descriptor left.
        std::chrono::milliseconds acceptPause{250};
    };

    explicit AutomationServer(Dispatcher& dispatcher, QObject* parent = nullptr);
    AutomationServer(Dispatcher& dispatcher, Limits limits, QObject* parent = nullptr);
    ~AutomationServer() override;

    // Starts accepting on a listening socket; the server keeps it.
    void listen(FileDescriptor listening);
    int connectionCount() const { return int(m_connections.size()); }

signals:
    void connectionCountChanged(int count);

private:
    struct Connection;
    void accept(int listeningFd);
    void pauseAccepting();
    void resumeAccepting();
    void readable(int fd);
    bool serve(int fd);
    void writable(int fd);
    bool receive(Connection& connection);
    bool answer(Connection& connection);
    bool answerOne(Connection& connection, std::string_view body);
    protocol::wire::Reply answerCall(Connection& connection, protocol::wire::Request& request);
    bool flush(Connection& connection);
    void listenAgain(Connection& connection);
    void keepWithinBudget();
    void closeStalled();
    bool isStalled(Connection& connection) const;
    void drop(int fd);

    Dispatcher& m_dispatcher;
    Limits m_limits;
    std::vector<std::pair<FileDescriptor, QSocketNotifier*>> m_listeners;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    QTimer m_acceptPause;
    QTimer m_stallCheck;
};

} // namespace tamblor::sheets::automation
