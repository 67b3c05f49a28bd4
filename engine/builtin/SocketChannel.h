#pragma once

#include "automation/RuntimeFolder.h"
#include "automation/UnixSocket.h"
#include "engine/dispatch/Channel.h"

#include <QStringList>
#include <chrono>
#include <string>
#include <sys/types.h>

namespace tamblor::engine::builtin {

// Member calls to one tamblor-sheets process over its local socket, one round trip each. A call
// that gets no answer within the time limit, or finds the process gone, throws AutomationError;
// the connection is then unusable and every later call throws at once.
class SocketChannel final : public dispatch::Channel {
public:
    struct Limits {
        std::chrono::milliseconds call{30'000};
        // The first call of a new instance also waits for the process to start.
        std::chrono::milliseconds start{30'000};
    };

    // A new instance of the program, started at the first call.
    static std::shared_ptr<SocketChannel> forNewInstance(QString program, QStringList arguments,
                                                         sheets::automation::RuntimeFolder folder,
                                                         Limits limits);
    // The instance registered under the folder's well-known name; throws AutomationError when
    // none is running.
    static std::shared_ptr<SocketChannel> attach(sheets::automation::RuntimeFolder folder,
                                                 Limits limits);

    dispatch::Value call(dispatch::ObjectHandle target, std::string_view member,
                         dispatch::CallKind kind,
                         std::initializer_list<dispatch::Value> arguments) override;

    // The application's process id: the one started, or the peer's; 0 before it started.
    pid_t processId() const { return m_pid; }
    bool isConnected() const { return m_socket.valid(); }

private:
    SocketChannel(sheets::automation::RuntimeFolder folder, Limits limits);
    void start();
    [[noreturn]] void fail(const QString& description);

    sheets::automation::RuntimeFolder m_folder;
    Limits m_limits;
    QString m_program;
    QStringList m_arguments;
    sheets::automation::FileDescriptor m_socket;
    bool m_pendingStart = false;
    bool m_firstCall = true;
    QString m_broken; // why the connection is unusable, empty while it works
    pid_t m_pid = 0;
    std::string m_out;
    std::string m_in;
};

} // namespace tamblor::engine::builtin
