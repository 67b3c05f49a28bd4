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
    throw AutomationError(description, AutomationError::Kind::ApplicationGone);
}

dispatch::Value SocketChannel::call(dispatch::ObjectHandle target, dispatch::Member member,
                                    dispatch::CallKind kind,
                                    std::initializer_list<dispatch::Value> arguments) {
    if (m_pendingStart)
        start();
    if (!m_broken.isEmpty())
        throw AutomationError(m_broken, AutomationError::Kind::ApplicationGone);
    const milliseconds limit = m_firstCall ? m_limits.start + m_limits.call : m_limits.call;
    m_firstCall = false;
    const auto deadline = steady_clock::now() + limit;

    m_out.clear();
    // The greeting goes with the first call: its answer comes first, and costs no round trip.
    if (m_greetingDue)
        protocol::wire::appendGreeting(m_out);
    try {
        protocol::wire::appendRequest(m_out, target, protocol::memberName(member), kind,
                                      arguments.begin(), int(arguments.size()));
    } catch (const protocol::Fault& fault) {
        throw AutomationError(fault.description()); // nothing was sent: the connection stays
    }
    if (!unixsocket::sendAll(m_socket.get(), m_out.data(), m_out.size()))
        fail(goneText());
    if (m_greetingDue) {
        m_greetingDue = false;
        receive(deadline, limit);
        checkGreeting();
    }
    receive(deadline, limit);
    protocol::wire::Reply reply;
    if (!protocol::wire::decodeReply(m_in, reply))
        fail(QStringLiteral("The spreadsheet application sent a damaged answer."));
    if (!reply.ok)
        throw AutomationError(reply.description);
    return std::move(reply.value);
}

QString SocketChannel::goneText() {
    return QStringLiteral("The spreadsheet application is no longer running.");
}

// One answer into m_in; a late, damaged or missing one breaks the connection.
void SocketChannel::receive(steady_clock::time_point deadline, milliseconds limit) {
    const int fd = m_socket.get();
    char header[protocol::wire::kHeaderSize];
    auto result = unixsocket::readExactly(fd, header, sizeof header, deadline);
    if (result == unixsocket::ReadResult::Done) {
        const quint32 length = protocol::wire::frameLength(header);
        if (length > protocol::wire::kMaxFrame)
            fail(QStringLiteral("The spreadsheet application sent a damaged answer."));
        m_in.resize(length);
        result = unixsocket::readExactly(fd, m_in.data(), length, deadline);
    }
    if (result == unixsocket::ReadResult::TimedOut)
        fail(QStringLiteral("The spreadsheet application did not answer within %1 seconds.")
                 .arg(double(limit.count()) / 1000.0));
    if (result == unixsocket::ReadResult::Closed)
        fail(goneText());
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
    m_out.clear();
    protocol::wire::appendGreeting(m_out);
    if (!unixsocket::sendAll(m_socket.get(), m_out.data(), m_out.size()))
        fail(goneText());
    receive(steady_clock::now() + m_limits.call, m_limits.call);
    checkGreeting();
}

} // namespace tamblor::engine::builtin
