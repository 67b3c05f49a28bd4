/*
 * Checks that CalcSession reports a failed start and that failed attaches give their memory back.
 * Each data row points the launch at a program that is missing, one that exits at once with an
 * error on stderr, or one that sleeps past the one-second limit. The first call must throw an
 * AutomationError whose description holds the expected words, within ten seconds, with no process
 * left alive and no record file. Later calls must keep throwing. The memory test repeats attaches
 * to a pipe name no instance serves and compares the resident size read from /proc.
 */
#include "engine/calc/CalcSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

using namespace tamblor::engine;
using namespace tamblor::engine::calc;

// Starting an instance with stand-in programs that fail the way soffice can fail.
class TestCalcSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aStartThatFailsRaisesAndSaysWhy_data();
    void aStartThatFailsRaisesAndSaysWhy();
    void attachingAgainAndAgainKeepsNoMemory();

private:
    QString script(const QString& name, const QByteArray& body);
    std::unique_ptr<QTemporaryDir> m_dir;
};

// init runs before each test function, so each one gets a fresh folder, and replacing the pointer
// removes the previous folder.
void TestCalcSession::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

// Prefixes a shell line so the body runs under sh, and makes the file executable by its owner.
QString TestCalcSession::script(const QString& name, const QByteArray& body) {
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write("#!/bin/sh\n" + body);
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestCalcSession::aStartThatFailsRaisesAndSaysWhy_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("mentioned");
    QTest::newRow("a program that cannot be run names the program")
        << QByteArray() << "could not be started";
    QTest::newRow("an office that ends at once is retried, then its own words are shown")
        << QByteArray("echo \"X11 error: Can't open display\" >&2\nexit 1\n")
        << "Can't open display";
    QTest::newRow("an office that never answers is given up after the time limit")
        << QByteArray("exec sleep 60\n") << "did not start within 1 seconds";
}

void TestCalcSession::aStartThatFailsRaisesAndSaysWhy() {
    QFETCH(QByteArray, body);
    QFETCH(QString, mentioned);
    CalcSession::Start start;
    // An empty body selects a path that is never written, so the program cannot be started.
    start.launch.program =
        body.isEmpty() ? m_dir->filePath("no-such-soffice") : script("soffice", body);
    // The process id in the pipe name keeps two test processes from sharing a pipe.
    start.launch.pipeName =
        "tamblor-calc-test-" + QString::number(QCoreApplication::applicationPid());
    start.launch.profileDir = m_dir->filePath("profile");
    start.launch.logFile = m_dir->filePath("profile/soffice.log");
    start.launch.headless = true;
    start.recordFile = m_dir->filePath("instances");
    // One second matches the "within 1 seconds" text expected from the sleeping row.
    start.limit = std::chrono::seconds(1);
    auto session = std::make_shared<CalcSession>(start);

    QElapsedTimer clock;
    clock.start();
    try {
        // Construction has already returned, so the failure must come out of the first call.
        session->call([] {});
        QFAIL("the start did not raise");
    } catch (const AutomationError& e) {
        QVERIFY2(e.description().contains(mentioned), qPrintable(e.description()));
    }
    // Ten seconds covers the retry and the one-second limit; the sleeping script alone would run
    // for 60.
    QVERIFY(clock.elapsed() < 10000);
    // Nothing is left running, nothing is recorded, and later calls fail at once.
    if (session->processId() > 0)
        QVERIFY(::kill(session->processId(), 0) != 0);
    QVERIFY(!QFile::exists(start.recordFile));
    QVERIFY_THROWS_EXCEPTION(AutomationError, session->call([] {}));
}

namespace {

// Reads the number from a line such as "VmRSS:   123456 kB" and returns 123456. Where the file or
// the line is missing it returns 0, so the growth measured is 0.
long residentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

void TestCalcSession::attachingAgainAndAgainKeepsNoMemory() {
    // Each attempt sets up the UNO runtime (about 2 MB) and must give it back.
    const auto attempt = [] {
        QVERIFY_THROWS_EXCEPTION(AutomationError, CalcSession::attach("tamblor-calc-nobody"));
    };
    // Five warm-up attempts come before the first measurement, so one-time allocations don't count
    // as growth.
    for (int i = 0; i < 5; ++i)
        attempt();
    const long before = residentKilobytes();
    for (int i = 0; i < 40; ++i)
        attempt();
    const long grown = residentKilobytes() - before;
    // Forty attempts keeping about 2 MB each would grow by roughly 80000 kB, far above the 20000
    // kB limit.
    QVERIFY2(grown < 20000, qPrintable(QStringLiteral("grew by %1 kB").arg(grown)));
}

QTEST_GUILESS_MAIN(TestCalcSession)
#include "tst_calcsession.moc"
