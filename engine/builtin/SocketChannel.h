#pragma once

#include "engine/AutomationError.h"
#include "engine/dispatch/Channel.h"
#include "sheets/protocol/RuntimeFolder.h"
#include "sheets/protocol/UnixSocket.h"

#include <QStringList>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tamblor::engine::builtin {

// Member calls to one tamblor-sheets process over its local socket, one round trip each; while
// deferring, the calls whose answer is not needed go out with the next call that waits, as one
// chain, and their answers are read then. A call that gets no answer within the time limit, or
// finds the process gone, throws AutomationError; the connection is then unusable and every
// later call throws at once.
class SocketChannel final : public dispatch::Channel {
public:
    struct Limits {
        std::chrono::milliseconds call{30'000};
        // The first call of a new instance also waits for the process to start.
        std::chrono::milliseconds start{30'000};
    };

    // A new instance of the program, started at the first call.
    static std::shared_ptr<SocketChannel> forNewInstance(QString program, QStringList arguments,
                                                         sheets::protocol::RuntimeFolder folder,
                                                         Limits limits);
    // The instance registered under the folder's well-known name; throws AutomationError when
    // none is running.
    static std::shared_ptr<SocketChannel> attach(sheets::protocol::RuntimeFolder folder,
                                                 Limits limits);

    dispatch::Value call(dispatch::ObjectHandle target, dispatch::Member member,
                         dispatch::CallKind kind,
                         std::initializer_list<dispatch::Value> arguments) override;
    void defer() override { m_deferring = true; }
    void settle() override;
    void post(dispatch::ObjectHandle target, dispatch::Member member, dispatch::CallKind kind,
              std::initializer_list<dispatch::Value> arguments) override;
    dispatch::HandleCell postForObject(dispatch::ObjectHandle target, dispatch::Member member,
                                       dispatch::CallKind kind,
                                       std::initializer_list<dispatch::Value> arguments) override;

    // The application's process id: the one started, or the peer's; 0 before it started.
    pid_t processId() const { return m_pid; }

private:
    // A call sent whose answer is not read yet.
    struct Unanswered {
        std::weak_ptr<dispatch::ObjectHandle> object; // filled in from the answer, if wanted
        bool wantsObject = false;
    };

    SocketChannel(sheets::protocol::RuntimeFolder folder, Limits limits);
    void start();
    void greet();
    quint32 enqueue(dispatch::ObjectHandle target, dispatch::Member member, dispatch::CallKind kind,
                    std::initializer_list<dispatch::Value> arguments, Unanswered unanswered);
    void sendQueued();
    void settleQueued();
    void readAnswers(size_t leave);
    void takeDeferredAnswer(const Unanswered& unanswered);
    void throwFailure();
    void receive();
    void receive(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds limit);
    void checkGreeting();
    static QString goneText();
    [[noreturn]] void fail(const QString& description);

    sheets::protocol::RuntimeFolder m_folder;
    Limits m_limits;
    QString m_program;
    QStringList m_arguments;
    sheets::protocol::FileDescriptor m_socket;
    bool m_pendingStart = false;
    bool m_firstCall = true;
    bool m_greetingDue = true;
    QString m_broken; // why the connection is unusable, empty while it works
    pid_t m_pid = 0;
    bool m_greetingUnread = false;
    bool m_deferring = false;
    std::string m_out;      // calls not sent yet
    std::string m_in;       // the answer last received
    std::string m_received; // bytes read from the socket, from m_taken on not yet taken
    size_t m_taken = 0;
    // How long to ask for an answer again before sleeping: most answers take a few tens of
    // microseconds, less than waking a sleeping thread often costs.
    sheets::protocol::unixsocket::SpinPolicy m_spin{std::chrono::microseconds(20)};
    std::deque<Unanswered> m_unanswered;      // in the order sent
    quint32 m_chainLength = 0;                // calls in the current chain (see wire::CallFlag)
    std::optional<AutomationError> m_failure; // the first failure among deferred calls
};

} // namespace tamblor::engine::builtin
