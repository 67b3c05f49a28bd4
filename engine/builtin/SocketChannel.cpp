#include "engine/builtin/SocketChannel.h"

#include "engine/AutomationError.h"
#include "engine/builtin/ProcessLauncher.h"
#include "sheets/protocol/Fault.h"
#include "sheets/protocol/WireFormat.h"

#include <unistd.h>

namespace tamblor::engine::builtin {

namespace protocol = sheets::protocol;
namespace unixsocket = sheets::protocol::unixsocket;
using namespace std::chrono;

SocketChannel::SocketChannel(protocol::RuntimeFolder folder, Limits limits)
    : m_folder(std::move(folder)), m_limits(limits) {}

std::shared_ptr<SocketChannel> SocketChannel::forNewInstance(QString program, QStringList arguments,
                                                             protocol::RuntimeFolder folder,
                                                             Limits limits) {
    std::shared_ptr<SocketChannel> channel(new SocketChannel(std::move(folder), limits));
    channel->m_program = std::move(program);
    channel->m_arguments = std::move(arguments);
    channel->m_pendingStart = true;
    return channel;
}

std::shared_ptr<SocketChannel> SocketChannel::attach(protocol::RuntimeFolder folder,
                                                     Limits limits) {
    std::shared_ptr<SocketChannel> channel(new SocketChannel(std::move(folder), limits));
    try {
        channel->m_folder.ensure();
        channel->m_socket = unixsocket::connectTo(channel->m_folder.registeredSocket());
    } catch (const protocol::Fault& fault) {
        throw AutomationError(QStringLiteral("No instance of the spreadsheet application is "
                                             "running. (%1)")
                                  .arg(fault.description()));
    }
    channel->m_pid = unixsocket::peerPid(channel->m_socket.get());
    channel->greet();
    return channel;
}

// Listens on a fresh private socket, connects to it at once (the connection waits in the
// queue), and hands the listening end to the new process, which answers once it runs. If the
// process dies first, its end closes and the waiting connection fails instead of hanging.
void SocketChannel::start() {
    m_pendingStart = false;
    try {
        m_folder.ensure();
        const QString path = m_folder.newInstanceSocket();
        protocol::FileDescriptor listening = unixsocket::listenAt(path);
        m_socket = unixsocket::connectTo(path);
        // Nobody else needs the name: the connection is made and the process gets the socket
        // itself. Removing it now leaves nothing behind, whatever becomes of the process.
        ::unlink(path.toLocal8Bit().constData());
        QStringList arguments = m_arguments;
        arguments << QStringLiteral("--automation-fd") << QStringLiteral("3");
        m_pid = launchDetached(m_program, arguments, listening.get());
    } catch (const protocol::Fault& fault) {
        fail(fault.description());
    } catch (const AutomationError& error) {
        fail(error.description());
    }
}

void SocketChannel::fail(const QString& description) {
    // The connection is closed for good: the application cannot be reached any more.
    m_broken = description;
    m_socket.reset();
    // What was sent is lost with the connection; the next call reports it gone.
    m_out.clear();
    m_received.clear();
    m_taken = 0;
    m_unanswered.clear();
    m_failure.reset();
    m_greetingUnread = false;
    throw AutomationError(description, AutomationError::Kind::ApplicationGone);
}

namespace {

// Past this many unanswered calls a deferred call is sent and the answers read, so that neither
// end holds much.
constexpr size_t kMaxUnanswered = 64;

} // namespace

// Queues one call; a call made while answers are outstanding depends on the calls before it.
// Returns its place in its chain.
quint32 SocketChannel::enqueue(dispatch::ObjectHandle target, dispatch::Member member,
                               dispatch::CallKind kind,
                               std::initializer_list<dispatch::Value> arguments,
                               Unanswered unanswered) {
    if (m_pendingStart)
        start();
    if (!m_broken.isEmpty())
        throw AutomationError(m_broken, AutomationError::Kind::ApplicationGone);
    const bool conditional = !m_unanswered.empty();
    const quint8 flags = quint8((conditional ? protocol::wire::Conditional : 0) |
                                (unanswered.wantsObject ? protocol::wire::Keep : 0));
    std::string request;
    try {
        protocol::wire::appendRequest(request, target, protocol::memberName(member), kind,
                                      arguments.begin(), int(arguments.size()), flags);
    } catch (const protocol::Fault& fault) {
        throw AutomationError(fault.description(),
                              fault.kind()); // nothing was sent: the connection stays
    }
    // The greeting goes with the first call: its answer comes first, and costs no round trip.
    if (m_greetingDue) {
        m_greetingDue = false;
        m_greetingUnread = true;
        protocol::wire::appendGreeting(m_out);
    }
    m_out += request;
    if (!conditional)
        m_chainLength = 0;
    m_unanswered.push_back(std::move(unanswered));
    return m_chainLength++;
}

void SocketChannel::sendQueued() {
    if (m_out.empty())
        return;
    const bool sent = unixsocket::sendAll(m_socket.get(), m_out.data(), m_out.size());
    m_out.clear();
    if (!sent)
        fail(goneText());
}

dispatch::Value SocketChannel::call(dispatch::ObjectHandle target, dispatch::Member member,
                                    dispatch::CallKind kind,
                                    std::initializer_list<dispatch::Value> arguments) {
    enqueue(target, member, kind, arguments, {});
    sendQueued();
    readAnswers(1);
    receive();
    m_unanswered.pop_front();
    protocol::wire::Reply reply;
    if (!protocol::wire::decodeReply(m_in, reply))
        fail(QStringLiteral("The spreadsheet application sent a damaged answer."));
    // A deferred call before it failed: this one was not carried out.
    if (m_failure)
        throwFailure();
    if (reply.skipped)
        fail(QStringLiteral("The spreadsheet application sent a damaged answer."));
    if (!reply.ok)
        throw AutomationError(reply.description);
    return std::move(reply.value);
}

void SocketChannel::post(dispatch::ObjectHandle target, dispatch::Member member,
                         dispatch::CallKind kind,
                         std::initializer_list<dispatch::Value> arguments) {
    if (!m_deferring) {
        call(target, member, kind, arguments);
        return;
    }
    enqueue(target, member, kind, arguments, {});
    if (m_unanswered.size() >= kMaxUnanswered)
        settleQueued();
}

dispatch::HandleCell
SocketChannel::postForObject(dispatch::ObjectHandle target, dispatch::Member member,
                             dispatch::CallKind kind,
                             std::initializer_list<dispatch::Value> arguments) {
    if (!m_deferring)
        return std::make_shared<dispatch::ObjectHandle>(
            dispatch::objectOf(call(target, member, kind, arguments)));
    auto cell = std::make_shared<dispatch::ObjectHandle>();
    *cell = protocol::wire::promiseHandle(enqueue(target, member, kind, arguments, {cell, true}));
    if (m_unanswered.size() >= kMaxUnanswered)
        settleQueued();
    return cell;
}

void SocketChannel::settle() {
    m_deferring = false;
    settleQueued();
}

// Sends the queued calls and reads every answer; throws the first failure among them.
void SocketChannel::settleQueued() {
    if (m_unanswered.empty())
        return;
    sendQueued();
    readAnswers(0);
    if (m_failure)
        throwFailure();
}

void SocketChannel::throwFailure() {
    const AutomationError failure = *m_failure;
    m_failure.reset();
    throw failure;
}

// Reads the answers of the oldest deferred calls until only `leave` calls are unanswered.
void SocketChannel::readAnswers(size_t leave) {
    if (m_greetingUnread) {
        m_greetingUnread = false;
        receive();
        checkGreeting();
    }
    while (m_unanswered.size() > leave) {
        receive();
        takeDeferredAnswer(m_unanswered.front());
        m_unanswered.pop_front();
    }
}

// The answer of a deferred call: the object it names, or the first failure of its chain.
void SocketChannel::takeDeferredAnswer(const Unanswered& unanswered) {
    protocol::wire::Reply reply;
    if (!protocol::wire::decodeReply(m_in, reply))
        fail(QStringLiteral("The spreadsheet application sent a damaged answer."));
    if (m_failure || reply.skipped)
        return;
    if (!reply.ok) {
        m_failure.emplace(reply.description);
        return;
    }
    if (!unanswered.wantsObject)
        return;
    try {
        const dispatch::ObjectHandle object = dispatch::objectOf(reply.value);
        if (const auto cell = unanswered.object.lock())
            *cell = object;
    } catch (const AutomationError& error) {
        m_failure.emplace(error);
    }
}

// The next answer into m_in, within the call limit (and the start's, for the first).
void SocketChannel::receive() {
    const milliseconds limit = m_firstCall ? m_limits.start + m_limits.call : m_limits.call;
    m_firstCall = false;
    receive(steady_clock::now() + limit, limit);
}

QString SocketChannel::goneText() {
    return QStringLiteral("The spreadsheet application is no longer running.");
}

// One answer into m_in; a late, damaged or missing one breaks the connection. The socket is read
// for all that has arrived, so that the answers of a chain are taken in with one read.
void SocketChannel::receive(steady_clock::time_point deadline, milliseconds limit) {
    for (;;) {
        const size_t available = m_received.size() - m_taken;
        if (available >= size_t(protocol::wire::kHeaderSize)) {
            const quint32 length = protocol::wire::frameLength(m_received.data() + m_taken);
            if (length > protocol::wire::kMaxFrame)
                fail(QStringLiteral("The spreadsheet application sent a damaged answer."));
            if (available - protocol::wire::kHeaderSize >= length) {
                m_in.assign(m_received, m_taken + protocol::wire::kHeaderSize, length);
                m_taken += protocol::wire::kHeaderSize + length;
                return;
            }
        }
        m_received.erase(0, m_taken);
        m_taken = 0;
        const auto result = unixsocket::readSome(m_socket.get(), m_received, deadline, m_spin);
        if (result == unixsocket::ReadResult::TimedOut)
            fail(QStringLiteral("The spreadsheet application did not answer within %1 seconds.")
                     .arg(double(limit.count()) / 1000.0));
        if (result == unixsocket::ReadResult::Closed)
            fail(goneText());
    }
}

void SocketChannel::checkGreeting() {
    try {
        protocol::wire::checkGreetingReply(m_in);
    } catch (const protocol::Fault& fault) {
        fail(fault.description());
    }
}

// An attached instance is greeted at once, so that a connection never sits silent.
void SocketChannel::greet() {
    m_greetingDue = false;
    protocol::wire::appendGreeting(m_out);
    sendQueued();
    receive(steady_clock::now() + m_limits.call, m_limits.call);
    checkGreeting();
}

} // namespace tamblor::engine::builtin
