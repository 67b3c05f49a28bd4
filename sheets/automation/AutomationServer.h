#pragma once

#include "UnixSocket.h"
#include "WireFormat.h"

#include <QObject>
#include <map>
#include <memory>

class QSocketNotifier;

namespace tamblor::sheets::automation {

class Dispatcher;

// Answers member calls that arrive over local sockets. Only connections from this process's own
// user are served; any other is closed at once. Each request is answered before the next one is
// read, so calls run in the order the caller made them.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    explicit AutomationServer(Dispatcher& dispatcher, QObject* parent = nullptr);
    ~AutomationServer() override;

    // Starts accepting on a listening socket; the server keeps it.
    void listen(FileDescriptor listening);
    int connectionCount() const { return int(m_connections.size()); }
    // Connections that were closed because they came from another user.
    int refusedCount() const { return m_refused; }

signals:
    void connectionCountChanged(int count);

private:
    struct Connection;
    void accept(int listeningFd);
    void serve(int fd);
    bool answer(Connection& connection);
    void drop(int fd);

    Dispatcher& m_dispatcher;
    std::vector<std::pair<FileDescriptor, QSocketNotifier*>> m_listeners;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    int m_refused = 0;
};

} // namespace tamblor::sheets::automation
