// The automation server of a real tamblor-sheets process against callers of the same user that
// try to hold it: real sockets, a real instance.
#include "sheets/protocol/UnixSocket.h"
#include "sheets/protocol/WireFormat.h"
#include "tests/engine/builtin/SheetsProcessFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>
#include <cerrno>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tamblor;
namespace protocol = sheets::protocol;
namespace wire = protocol::wire;
using protocol::FileDescriptor;

class TestAutomationServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aCallerThatNeverReadsHoldsNothing();
    void idleConnectionsAreLimitedAndClosed();
    void callsHeldAlmostWholeAreBoundedTogether();
    void atTheDescriptorLimitTheServerWaitsInsteadOfSpinning();
    void aCallerFromBeforeVersionsHearsWhyAndIsLetGo();
    void aChainOfCallsStopsAtItsFirstFailure();

private:
    // A started instance (registered under the well-known name) with a workbook.
    engine::builtin::BuiltinApplicationProvider::Instance startInstance();
    QString socket() const { return m_processes->options().folder.registeredSocket(); }

    std::unique_ptr<testing::SheetsProcesses> m_processes;
};

namespace {

constexpr auto kStallAndSweep = std::chrono::milliseconds(10'000 + 2'500 + 1'000);

// A connection made without waiting: invalid when the server's queue is full.
FileDescriptor connectNow(const QString& path) {
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray local = QFile::encodeName(path);
    std::memcpy(address.sun_path, local.constData(), size_t(local.size()));
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return fd;
}

void sendGreeting(int fd) {
    std::string greeting;
    wire::appendGreeting(greeting);
    QVERIFY(::send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL) == ssize_t(greeting.size()));
}

// Whether the server has closed the connection: reads what is there, waiting up to ms for more.
bool closedByServer(int fd, int ms = 0) {
    QElapsedTimer clock;
    clock.start();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
        if (n > 0)
            continue;
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, int(left));
    }
}

// User and system time of a process, in clock ticks.
long cpuTicks(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLong() + fields.value(12).toLong(); // utime, stime
}

qint64 residentKb(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// How long one call of the program's own connection takes, in milliseconds.
qint64 timeOfOneCall(engine::SpreadsheetApplication& app) {
    QElapsedTimer clock;
    clock.start();
    app.sheets()->count();
    return clock.elapsed();
}

} // namespace

void TestAutomationServer::init() {
    m_processes = std::make_unique<testing::SheetsProcesses>();
}

void TestAutomationServer::cleanup() {
    m_processes.reset();
}

engine::builtin::BuiltinApplicationProvider::Instance TestAutomationServer::startInstance() {
    auto instance = m_processes->start();
    instance.application->workbooks()->add();
    if (!QFileInfo::exists(socket()))
        qFatal("the instance did not register under the well-known name");
    return instance;
}

// It greets, then sends call after call and reads no answer: the answers pile up in its socket.
void TestAutomationServer::aCallerThatNeverReadsHoldsNothing() {
    auto instance = startInstance();
    const FileDescriptor hostile = connectNow(socket());
    QVERIFY(hostile.valid());
    sendGreeting(hostile.get());
    std::string calls;
    for (int i = 0; i < 200'000; ++i)
        wire::appendRequest(calls, protocol::kApplicationHandle,
                            protocol::memberName(protocol::Member::Name), protocol::CallKind::Get,
                            nullptr, 0);
    size_t sent = 0;
    while (sent < calls.size()) {
        const ssize_t n = ::send(hostile.get(), calls.data() + sent, calls.size() - sent,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            break; // its socket is full: the server has stopped taking its calls
        sent += size_t(n);
    }
    QTest::qWait(200);
    // A server that waited for it to read froze for seconds per answer.
    const qint64 ms = timeOfOneCall(*instance.application);
    QVERIFY2(ms < 2000, qPrintable(QStringLiteral("a call took %1 ms").arg(ms)));

    QTest::qWait(int(kStallAndSweep.count()));
    QVERIFY(closedByServer(hostile.get(), 3000));
    QCOMPARE(instance.application->sheets()->count(), 1);
}

void TestAutomationServer::idleConnectionsAreLimitedAndClosed() {
    auto instance = startInstance();
    std::vector<FileDescriptor> idle;
    for (int i = 0; i < 300; ++i) {
        FileDescriptor fd = connectNow(socket());
        if (fd.valid())
            idle.push_back(std::move(fd));
        else
            QTest::qWait(5); // the queue is full for a moment
    }
    QVERIFY(idle.size() > 100);
    QVERIFY(timeOfOneCall(*instance.application) < 2000);
    QTest::qWait(500);
    const auto closed = [&] {
        return std::count_if(idle.begin(), idle.end(),
                             [](const FileDescriptor& fd) { return closedByServer(fd.get()); });
    };
    // Past the limit they are closed as they come; the rest, never greeting, once they stall.
    QVERIFY2(closed() >= qint64(idle.size()) - 64, qPrintable(QString::number(closed())));
    QTest::qWait(int(kStallAndSweep.count()));
    QCOMPARE(closed(), qint64(idle.size()));
    QCOMPARE(instance.application->sheets()->count(), 1);
}

// Each connection announces the largest call and sends all of it but the last byte.
void TestAutomationServer::callsHeldAlmostWholeAreBoundedTogether() {
    auto instance = startInstance();
    const pid_t pid = instance.channel->processId();
    const qint64 before = residentKb(pid);
    std::string frame(wire::kHeaderSize + wire::kMaxRequest - 1, 'x');
    const quint32 length = wire::kMaxRequest;
    std::memcpy(frame.data(), &length, sizeof length);
    std::vector<FileDescriptor> holders;
    for (int i = 0; i < 40; ++i) {
        FileDescriptor fd = protocol::unixsocket::connectTo(socket());
        sendGreeting(fd.get());
        protocol::unixsocket::sendAll(fd.get(), frame.data(), frame.size());
        holders.push_back(std::move(fd));
    }
    QTest::qWait(500);
    const qint64 open = std::count_if(holders.begin(), holders.end(),
                                      [](const auto& fd) { return !closedByServer(fd.get()); });
    const qint64 grownKb = residentKb(pid) - before;
    QVERIFY2(open <= 17, qPrintable(QStringLiteral("%1 connections hold a call").arg(open)));
    QVERIFY2(grownKb < 40 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(grownKb)));
    QVERIFY(timeOfOneCall(*instance.application) < 2000);
}

void TestAutomationServer::atTheDescriptorLimitTheServerWaitsInsteadOfSpinning() {
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 48; // inherited by the instance, far below its connection limit
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    auto instance = startInstance();
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    const pid_t pid = instance.channel->processId();

    std::vector<FileDescriptor> idle;
    for (int i = 0; i < 100; ++i)
        if (FileDescriptor fd = connectNow(socket()); fd.valid())
            idle.push_back(std::move(fd));
    QTest::qWait(300);
    const long start = cpuTicks(pid);
    QTest::qWait(2000);
    const long used = cpuTicks(pid) - start;
    // Retrying at once took all the CPU it was given (63 of 200 ticks on a loaded machine).
    QVERIFY2(used < sysconf(_SC_CLK_TCK) / 10,
             qPrintable(QStringLiteral("%1 ticks of CPU in 2 s").arg(used)));
    QVERIFY(timeOfOneCall(*instance.application) < 2000);

    // Once descriptors are free again, callers are served.
    idle.clear();
    QTest::qWait(500);
    auto attached = m_processes->provider().attachInstance();
    QCOMPARE(attached.application->name(), QStringLiteral("Tamblor Sheets"));
}

void TestAutomationServer::aCallerFromBeforeVersionsHearsWhyAndIsLetGo() {
    auto instance = startInstance();
    const FileDescriptor old = protocol::unixsocket::connectTo(socket());
    // A call in the layout before versions: one byte for the member's length and the count.
    std::string call = {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    call[4 + 4] = 0; // empty member name: the application's default property
    call.resize(4 + 4 + 1 + 1 + 1);
    const quint32 bodyLength = 4 + 1 + 1 + 1;
    std::memcpy(call.data(), &bodyLength, sizeof bodyLength);
    QVERIFY(protocol::unixsocket::sendAll(old.get(), call.data(), call.size()));
    char header[wire::kHeaderSize];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    QCOMPARE(protocol::unixsocket::readExactly(old.get(), header, sizeof header, deadline),
             protocol::unixsocket::ReadResult::Done);
    std::string body(wire::frameLength(header), '\0');
    QCOMPARE(protocol::unixsocket::readExactly(old.get(), body.data(), body.size(), deadline),
             protocol::unixsocket::ReadResult::Done);
    wire::Reply reply;
    QVERIFY(wire::decodeReply(body, reply));
    QVERIFY(!reply.ok);
    QVERIFY2(reply.description.contains(QStringLiteral("different builds")),
             qPrintable(reply.description));
    QVERIFY(closedByServer(old.get(), 2000));
    QCOMPARE(instance.application->sheets()->count(), 1);
}

namespace {

// One call of a chain sent without waiting: on the application or on an object kept earlier.
struct ChainedCall {
    protocol::ObjectHandle target;
    protocol::Member member;
    protocol::CallKind kind;
    QList<protocol::Value> arguments;
    quint8 flags;
};

QString statusOf(const wire::Reply& reply) {
    return reply.ok        ? QStringLiteral("ok")
           : reply.skipped ? QStringLiteral("skipped")
                           : QStringLiteral("failed");
}

} // namespace

// Sent in one go, the calls of a chain run until one fails; the rest are answered as not
// carried out, and a call that starts a new chain runs again.
void TestAutomationServer::aChainOfCallsStopsAtItsFirstFailure() {
    using protocol::CallKind;
    using protocol::Member;
    auto instance = startInstance();
    const FileDescriptor fd = protocol::unixsocket::connectTo(socket());
    const auto app = protocol::kApplicationHandle;
    const auto sheet = wire::promiseHandle(0);
    const QList<ChainedCall> calls{
        {app, Member::ActiveSheet, CallKind::Get, {}, wire::Keep},
        {sheet, Member::Name, CallKind::Put, {QStringLiteral("Renamed")}, wire::Conditional},
        {app, Member::Item, CallKind::Get, {}, wire::Conditional}, // no such member here
        {sheet, Member::Name, CallKind::Put, {QStringLiteral("Again")}, wire::Conditional},
        {app, Member::ActiveSheet, CallKind::Get, {}, 0},
        {app, Member::Name, CallKind::Get, {}, wire::Keep}, // a text is no object
        {app, Member::Sheets, CallKind::Get, {}, wire::Conditional},
        {app, Member::Sheets, CallKind::Get, {}, 0},
    };
    std::string out;
    wire::appendGreeting(out);
    for (const ChainedCall& call : calls)
        wire::appendRequest(out, call.target, protocol::memberName(call.member), call.kind,
                            call.arguments.constData(), int(call.arguments.size()), call.flags);
    QVERIFY(protocol::unixsocket::sendAll(fd.get(), out.data(), out.size()));
    QStringList statuses;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i <= calls.size(); ++i) {
        char header[wire::kHeaderSize];
        QCOMPARE(protocol::unixsocket::readExactly(fd.get(), header, sizeof header, deadline),
                 protocol::unixsocket::ReadResult::Done);
        std::string body(wire::frameLength(header), '\0');
        QCOMPARE(protocol::unixsocket::readExactly(fd.get(), body.data(), body.size(), deadline),
                 protocol::unixsocket::ReadResult::Done);
        wire::Reply reply;
        QVERIFY(wire::decodeReply(body, reply));
        if (i > 0) // the greeting's
            statuses << statusOf(reply);
    }
    QCOMPARE(statuses, (QStringList{"ok", "ok", "failed", "skipped", "ok", "ok", "skipped", "ok"}));
    QCOMPARE(instance.application->activeSheet()->name(), QStringLiteral("Renamed"));
}

QTEST_MAIN(TestAutomationServer)
#include "tst_automationserver.moc"
