// The built-in spreadsheet application driven through its socket, as the program drives it.
#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "sheets/protocol/UnixSocket.h"
#include "sheets/protocol/WireFormat.h"
#include "tests/engine/builtin/SheetsProcessFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tamblor;
using engine::AutomationError;
using sheets::protocol::CallKind;
using sheets::protocol::kApplicationHandle;
using sheets::protocol::Member;

// Each slot runs against a fresh process set and temporary folder made in init and dropped in
// cleanup. A slot ending in _data feeds rows to the slot of the same name without it, and init and
// cleanup run around each row as well.
class TestBuiltinApplication : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void creatingStartsNoProcessUntilTheFirstCall();
    void aMissingProgramCannotBeCreated();
    void picturesGoToTheActiveCellAtTheirNaturalSize_data();
    void picturesGoToTheActiveCellAtTheirNaturalSize();
    void aRunPlacesPicturesBelowEachOther();
    void sheetNames_data();
    void sheetNames();
    void sheetsAreAddedBeforeTheActiveOneAndDeleted();
    void anInvisibleInstanceEndsWhenLetGo();
    void aVisibleInstanceStaysAndIsFoundByAttach();
    void aKilledApplicationGivesAnError();
    void aHungApplicationGivesAnErrorWithinTheLimit();
    void aConnectionFromAnotherUserIsRefused();
    void anInstanceOfAnotherBuildIsToldApart_data();
    void anInstanceOfAnotherBuildIsToldApart();
    void deferredCallsFailAsCallsCarriedOutAtOnce_data();
    void deferredCallsFailAsCallsCarriedOutAtOnce();

private:
    std::unique_ptr<testing::SheetsProcesses> m_processes;
    std::unique_ptr<QTemporaryDir> m_files;
};

// QtTest calls this before every test function and every data row, so no process, socket or file
// from one row reaches the next.
void TestBuiltinApplication::init() {
    m_processes = std::make_unique<testing::SheetsProcesses>();
    m_files = std::make_unique<QTemporaryDir>();
}

// The process set is let go before the temporary folder, and with the folder go any pictures and
// text files a test wrote into it.
void TestBuiltinApplication::cleanup() {
    m_processes.reset();
    m_files.reset();
}

void TestBuiltinApplication::creatingStartsNoProcessUntilTheFirstCall() {
    // Creating only sets up the channel; the process id stays 0 until a call has to be carried
    // out.
    auto instance = m_processes->provider().createInstance();
    QCOMPARE(instance.channel->processId(), 0);
    // This name call is the first call on the instance, so it is what starts the process; only
    // after it does the channel report a real id.
    QCOMPARE(instance.application->name(), QStringLiteral("Tamblor Sheets"));
    const pid_t pid = instance.channel->processId();
    m_processes->adopt(pid);
    QVERIFY(testing::isRunning(pid));
}

void TestBuiltinApplication::aMissingProgramCannotBeCreated() {
    auto options = m_processes->options();
    // The program path points into the empty temporary folder, so nothing exists there at first.
    options.program = m_files->filePath(QStringLiteral("tamblor-sheets"));
    engine::builtin::BuiltinApplicationProvider provider(options);
    QVERIFY_THROWS_EXCEPTION(AutomationError, provider.create());
    // The second try writes an empty file at that path; QFile creates it without an execute bit,
    // so creation must still fail.
    QFile notExecutable(options.program);
    QVERIFY(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();
    QVERIFY_THROWS_EXCEPTION(AutomationError, provider.create());
}

void TestBuiltinApplication::picturesGoToTheActiveCellAtTheirNaturalSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSizeF>("points");
    // The expected points are pixels times 72 over dpi: 64 × 72 / 96 = 48 and 32 × 72 / 96 = 24.
    QTest::newRow("a PNG at 96 dpi is three quarters of a point a pixel")
        << "a.png" << QSize(64, 32) << 96 << QSizeF(48, 24);
    QTest::newRow("a JPEG at 72 dpi is a point a pixel")
        << "b.jpg" << QSize(100, 50) << 72 << QSizeF(100, 50);
    // Here 40 × 72 / 192 = 15 and 20 × 72 / 192 = 7.5, half of what the same pixels give at 96
    // dpi.
    QTest::newRow("a PNG at 192 dpi is half as large as at 96")
        << "c.png" << QSize(40, 20) << 192 << QSizeF(15, 7.5);
}

void TestBuiltinApplication::picturesGoToTheActiveCellAtTheirNaturalSize() {
    QFETCH(QString, name);
    QFETCH(QSize, pixels);
    QFETCH(int, dpi);
    QFETCH(QSizeF, points);
    auto app = m_processes->start().application;
    app->workbooks()->add();
    const QString path = testing::writePicture(m_files->filePath(name), pixels, dpi);
    auto picture = app->activeWorkbook()->activeSheet()->pictures()->insert(path);
    // A fresh workbook's active cell is at the sheet's corner, so a picture placed there sits at
    // 0, 0.
    QCOMPARE(picture->left(), 0.0);
    QCOMPARE(picture->top(), 0.0);
    // PNG states its resolution in dots per metre, so 96 dpi is 96.01: a hundredth of a point.
    QVERIFY2(qAbs(picture->width() - points.width()) < 0.01,
             qPrintable(QString::number(picture->width())));
    QVERIFY2(qAbs(picture->height() - points.height()) < 0.01,
             qPrintable(QString::number(picture->height())));
    // activeSheet reached from the application and from the active workbook must be the same
    // sheet, or this count would not see the insert.
    QCOMPARE(app->activeSheet()->pictures()->count(), 1);
}

// The calls of one run in one-sheet mode, below each other, and a file that is not a picture.
void TestBuiltinApplication::aRunPlacesPicturesBelowEachOther() {
    auto app = m_processes->start().application;
    // Alerts are turned off here, as the run turns them off before it inserts anything.
    app->setDisplayAlerts(false);
    app->workbooks()->add();
    const QString a = testing::writePicture(m_files->filePath("a.png"), QSize(64, 40), 96);
    const QString b = testing::writePicture(m_files->filePath("b.png"), QSize(32, 32), 96);
    QFile text(m_files->filePath("notes.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // Inserting the text file directly fails with an error, while the run's own helper on the next
    // line must swallow the same failure.
    QVERIFY_THROWS_EXCEPTION(AutomationError,
                             app->activeSheet()->pictures()->insert(text.fileName()));
    engine::InsertAndSelectPicture(*app, text.fileName()); // ignored without a trace
    engine::InsertAndSelectPicture(*app, a);
    engine::InsertAndSelectPicture(*app, b);
    auto pictures = app->activeSheet()->pictures();
    QCOMPARE(pictures->count(), 2);
    // Picture 1 is 64 × 40 pixels at 96 dpi, so it is 48 × 30 points at top 0, and its bottom edge
    // lies at 0 + 30 = 30.
    const double below = pictures->item(1)->top() + pictures->item(1)->height();
    // After the helper inserted b, the selection is picture 2, so setting its top moves b just
    // below a.
    app->selection()->setTop(below);
    QCOMPARE(pictures->item(2)->top(), below);
    QVERIFY(qAbs(below - 30.0) < 0.01);
    QCOMPARE(pictures->item(2)->left(), 0.0);
    // Pictures are counted from 1, so with two on the sheet both 0 and 3 lie out of range and must
    // throw.
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(3));
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(0));
}

void TestBuiltinApplication::sheetNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a plain name is taken") << "Holiday 2024" << true;
    // A 31-character name is still taken and 32 is refused, so the limit lies exactly at 31.
    QTest::newRow("31 characters are taken") << QString(31, QLatin1Char('x')) << true;
    QTest::newRow("32 characters are refused") << QString(32, QLatin1Char('x')) << false;
    QTest::newRow("an empty name is refused") << "" << false;
    QTest::newRow("a slash is refused") << "a/b" << false;
    QTest::newRow("a bracket is refused") << "a[1" << false;
    QTest::newRow("a leading apostrophe is refused") << "'quoted" << false;
    // The sheet being renamed is Sheet1, and the other sheet is Sheet2; the clash is found
    // regardless of case.
    QTest::newRow("another sheet's name in other case is refused") << "SHEET2" << false;
}

void TestBuiltinApplication::sheetNames() {
    QFETCH(QString, name);
    QFETCH(bool, taken);
    auto app = m_processes->start().application;
    app->workbooks()->add();
    app->activeWorkbook()->sheets()->add(); // "Sheet2", now active
    // The new sheet goes before the active one, so item 1 is Sheet2 and item 2 is still the
    // original Sheet1, the sheet renamed below.
    auto sheet = app->activeWorkbook()->sheets()->item(2);
    if (taken) {
        sheet->setName(name);
        // The name is read back through a second path to the same sheet, so the check does not
        // rest on the object just written to.
        QCOMPARE(app->sheets()->item(2)->name(), name);
        return;
    }
    // A refused name must surface as an AutomationError of kind Refused with a description, and it
    // must leave the old name in place.
    try {
        sheet->setName(name);
        QFAIL("the name was taken");
    } catch (const AutomationError& error) {
        QVERIFY(!error.description().isEmpty());
        QCOMPARE(error.kind(), AutomationError::Kind::Refused);
    }
    QCOMPARE(sheet->name(), QStringLiteral("Sheet1"));
}

void TestBuiltinApplication::sheetsAreAddedBeforeTheActiveOneAndDeleted() {
    auto app = m_processes->start().application;
    app->workbooks()->add();
    auto added = app->activeWorkbook()->sheets()->add();
    // The added sheet takes the next free number, becomes active and is placed first, ahead of
    // Sheet1.
    QCOMPARE(added->name(), QStringLiteral("Sheet2"));
    QCOMPARE(app->activeSheet()->name(), QStringLiteral("Sheet2"));
    QCOMPARE(app->sheets()->count(), 2);
    QCOMPARE(app->sheets()->item(1)->name(), QStringLiteral("Sheet2"));
    app->setDisplayAlerts(false);
    // Alerts are off so that deleting a sheet goes through without a question.
    app->sheets()->item(1)->remove();
    QCOMPARE(app->sheets()->count(), 1);
    QCOMPARE(app->sheets()->item(1)->name(), QStringLiteral("Sheet1"));
    // Sheet1 is now the only sheet, and deleting it must fail.
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->sheets()->item(1)->remove());
}

void TestBuiltinApplication::anInvisibleInstanceEndsWhenLetGo() {
    auto instance = m_processes->start();
    instance.application->workbooks()->add();
    const pid_t pid = instance.channel->processId();
    // Assigning an empty instance lets go of both the application and its channel; an invisible
    // process must then end by itself.
    instance = {};
    QVERIFY(testing::waitUntilGone(pid));
}

void TestBuiltinApplication::aVisibleInstanceStaysAndIsFoundByAttach() {
    auto& provider = m_processes->provider();
    // IsExcelRunning is checked before start, so that it is false with no instance and true once
    // one is attached.
    QVERIFY(!engine::IsExcelRunning(provider));
    auto instance = m_processes->start();
    const pid_t pid = instance.channel->processId();
    instance.application->workbooks()->add();
    instance.application->activeSheet()->pictures()->insert(
        testing::writePicture(m_files->filePath("a.png"), QSize(8, 8), 96));
    // TestWindowState is read through the raw channel, and the value it returns is held as a
    // QString.
    const auto windowState = [&] {
        return std::get<QString>(
            instance.channel->call(kApplicationHandle, Member::TestWindowState, CallKind::Get, {}));
    };
    // While the instance is invisible it has no window, so the state text is empty.
    QCOMPARE(windowState(), QString()); // no window while invisible
    instance.application->setVisible(true);
    QVERIFY(windowState().endsWith(QStringLiteral("\nshown")));
    // Once the instance has been made visible, letting go of it must not end the process; the 300
    // ms wait gives it time to end if it were going to.
    instance = {};
    QTest::qWait(300);
    QVERIFY(testing::isRunning(pid));

    // attachInstance must find the same process through its registered socket and still see the
    // workbook left in it.
    auto attached = provider.attachInstance();
    QCOMPARE(attached.channel->processId(), pid);
    QCOMPARE(attached.application->name(), QStringLiteral("Tamblor Sheets"));
    QCOMPARE(attached.application->sheets()->item(1)->name(), QStringLiteral("Sheet1"));
    QVERIFY(engine::IsExcelRunning(provider));
    // Quit ends it at once, unsaved picture and all: no question to anyone.
    attached.channel->call(kApplicationHandle, Member::Quit, CallKind::Get, {});
    // Quit ends the process, so a later attach has nothing to find and throws.
    QVERIFY(testing::waitUntilGone(pid));
    QVERIFY_THROWS_EXCEPTION(AutomationError, provider.attach());
}

void TestBuiltinApplication::aKilledApplicationGivesAnError() {
    auto instance = m_processes->start();
    instance.application->workbooks()->add();
    ::kill(instance.channel->processId(), SIGKILL);
    QVERIFY(testing::waitUntilGone(instance.channel->processId()));
    QVERIFY_THROWS_EXCEPTION(AutomationError, instance.application->sheets());
    QVERIFY_THROWS_EXCEPTION(AutomationError, instance.application->name());
}

void TestBuiltinApplication::aHungApplicationGivesAnErrorWithinTheLimit() {
    // This fixture is built with 700 ms, and the timings below expect the stopped call to fail no
    // sooner than 650 ms and well before 3 s.
    m_processes = std::make_unique<testing::SheetsProcesses>(std::chrono::milliseconds(700));
    auto instance = m_processes->start();
    // The comma operator adds a workbook first, then keeps the sheets collection while the process
    // still answers.
    auto sheets = (instance.application->workbooks()->add(), instance.application->sheets());
    const pid_t pid = instance.channel->processId();
    ::kill(pid, SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    try {
        sheets->count();
        QFAIL("a stopped application answered");
    } catch (const AutomationError& error) {
        QVERIFY2(error.description().contains(QStringLiteral("did not answer")),
                 qPrintable(error.description()));
        // A frozen application is reported as gone even though its process still exists.
        QVERIFY(error.applicationGone());
    }
    QVERIFY(clock.elapsed() >= 650);
    QVERIFY(clock.elapsed() < 3000);
    clock.restart();
    QVERIFY_THROWS_EXCEPTION(AutomationError, sheets->count());
    // A second call after the time-out must fail at once, within 100 ms, because the connection
    // has already been given up.
    QVERIFY(clock.elapsed() < 100); // the connection is given up, not waited on again
    ::kill(pid, SIGKILL);
}

// The owner's folder is opened up on purpose, so that only the peer check stands in the way.
void TestBuiltinApplication::aConnectionFromAnotherUserIsRefused() {
    // setpriv can only switch to another user id when the test runs as root, so the test is
    // skipped otherwise.
    if (geteuid() != 0)
        QSKIP("needs root to run the probe as another user (setpriv)");
    auto instance = m_processes->start();
    instance.application->workbooks()->add();
    const QString folder = m_processes->options().folder.path();
    const QString socket = m_processes->options().folder.registeredSocket();
    QVERIFY(QFileInfo::exists(socket));
    // 0711 on the runtime path and the owner's folder lets any user pass through them without
    // listing them.
    QVERIFY(::chmod(QFile::encodeName(m_processes->runtimePath()).constData(), 0711) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0711) == 0);
    // 0777 on the socket gives every user file permission to connect, so only the peer check can
    // turn the other user away.
    QVERIFY(::chmod(QFile::encodeName(socket).constData(), 0777) == 0);
    // The probe is copied into a 0755 temporary folder so that user 65534 can reach it and run it.
    QTemporaryDir probeDir;
    QVERIFY(::chmod(QFile::encodeName(probeDir.path()).constData(), 0755) == 0);
    const QString probe = probeDir.filePath(QStringLiteral("peer-probe"));
    QVERIFY(QFile::copy(QStringLiteral(TAMBLOR_PEER_PROBE), probe));
    QVERIFY(::chmod(QFile::encodeName(probe).constData(), 0755) == 0);

    // The first entry of the prefix is the program to start; the rest of the prefix, then the
    // probe and the socket, become its arguments, and the probe's exit status is returned.
    const auto run = [&](QStringList prefix) {
        QProcess process;
        process.start(prefix.takeFirst(), prefix << probe << socket);
        process.waitForFinished(10'000);
        return process.exitCode();
    };
    // 0: answered, 3: closed without an answer, 2: could not connect.
    QCOMPARE(run({QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                  QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}),
             3);
    // env runs the probe as the owning user, and that probe must get an answer: 0.
    QCOMPARE(run({QStringLiteral("env")}), 0);
    // The refused connection must not have disturbed the instance, which still answers.
    QCOMPARE(instance.application->sheets()->count(), 1);
}

void TestBuiltinApplication::anInstanceOfAnotherBuildIsToldApart_data() {
    QTest::addColumn<int>("version"); // 0: a build from before versions
    QTest::addColumn<QString>("told");
    // A newer build answers the greeting with its own version, and the message names both that
    // version and this program's.
    QTest::newRow("a newer build") << sheets::protocol::wire::kVersion + 1
                                   << QStringLiteral("version %1 and this program version %2")
                                          .arg(sheets::protocol::wire::kVersion + 1)
                                          .arg(sheets::protocol::wire::kVersion);
    // Version 0 makes the fake answer the greeting with a failure instead of a version.
    QTest::newRow("a build from before versions")
        << 0 << "does not speak this program's automation protocol";
}

// Another build registered under the well-known name answers the greeting as that build would.
void TestBuiltinApplication::anInstanceOfAnotherBuildIsToldApart() {
    QFETCH(int, version);
    QFETCH(QString, told);
    namespace protocol = sheets::protocol;
    const auto& folder = m_processes->options().folder;
    // The folder is made and this test listens on the registered socket itself, so attachInstance
    // reaches the fake and not a real instance.
    folder.ensure();
    const protocol::FileDescriptor listening =
        protocol::unixsocket::listenAt(folder.registeredSocket());
    std::thread other([&] {
        // Only one connection is accepted: the one attachInstance makes.
        const protocol::FileDescriptor caller(::accept(listening.get(), nullptr, nullptr));
        char header[protocol::wire::kHeaderSize];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // If no full header arrives within 10 s, the fake ends without answering.
        if (protocol::unixsocket::readExactly(caller.get(), header, sizeof header, deadline) !=
            protocol::unixsocket::ReadResult::Done)
            return;
        // frameLength reads the greeting's length from the header, and the rest of the frame is
        // then read so the reply follows a whole request.
        std::string greeting(protocol::wire::frameLength(header), '\0');
        protocol::unixsocket::readExactly(caller.get(), greeting.data(), greeting.size(), deadline);
        std::string answer;
        protocol::wire::appendReply(
            answer, version > 0 ? protocol::wire::Reply{true, qint32(version), {}}
                                : protocol::wire::Reply{false,
                                                        {},
                                                        QStringLiteral("The object does not "
                                                                       "support the member.")});
        protocol::unixsocket::sendAll(caller.get(), answer.data(), answer.size());
    });
    QString description;
    try {
        // Only the error is wanted; the description stays empty if attaching somehow succeeds, and
        // the check below then fails.
        m_processes->provider().attachInstance();
    } catch (const AutomationError& error) {
        description = error.description();
    }
    // The thread is joined before the socket file is unlinked, so the fake is done with the
    // listening socket first.
    other.join();
    ::unlink(QFile::encodeName(folder.registeredSocket()).constData());
    QVERIFY2(description.contains(told), qPrintable(description));
}

namespace {

// Statements over the interface, each run once with every call carried out at once and once
// with calls deferred until the statement ends, as the insert run makes them.
enum class Statement {
    RefusedNameThenAnother,
    // Run without a workbook, so the active workbook it asks for does not exist.
    NameWithoutWorkbook,
    // The text file written by the test is given as the picture, so the insert fails before select
    // and the rename.
    UnreadablePictureSelected,
    // When calls are deferred, the count is the first call that waits for a result, so it is where
    // the refused name must surface.
    RefusedNameThenRead,
    // The count sees the sheet added just before it, so with deferred calls the add must be
    // carried out before the read returns.
    NamesAndRead,
};

// The failure text and the state after a statement, compared between the at-once and the deferred
// runs.
struct Outcome {
    QString failure; // empty when the statement succeeded
    // Sheet names in order, then the active sheet's picture count; left empty when the run has no
    // workbook.
    QStringList state;
};

// Each statement makes the same calls whether or not calls are deferred; only the application mode
// differs.
void runStatement(Statement statement, engine::SpreadsheetApplication& app, const QString& text) {
    switch (statement) {
    case Statement::RefusedNameThenAnother:
        app.activeSheet()->setName(QStringLiteral("bad/name"));
        app.activeSheet()->setName(QStringLiteral("Renamed"));
        break;
    case Statement::NameWithoutWorkbook:
        app.activeWorkbook()->activeSheet()->setName(QStringLiteral("Renamed"));
        break;
    case Statement::UnreadablePictureSelected:
        app.activeSheet()->pictures()->insert(text)->select();
        app.activeSheet()->setName(QStringLiteral("Renamed"));
        break;
    case Statement::RefusedNameThenRead:
        app.activeSheet()->setName(QStringLiteral("bad/name"));
        app.sheets()->count();
        app.activeSheet()->setName(QStringLiteral("Renamed"));
        break;
    case Statement::NamesAndRead:
        app.activeSheet()->setName(QStringLiteral("First"));
        app.sheets()->add()->setName(QStringLiteral("Second"));
        if (app.sheets()->count() == 2)
            app.activeSheet()->setName(QStringLiteral("Renamed"));
        break;
    }
}

// Each call starts its own process, so the at-once run and the deferred run begin from the same
// state.
Outcome outcomeOf(Statement statement, bool withWorkbook, bool deferred,
                  testing::SheetsProcesses& processes, const QString& text) {
    auto app = processes.start().application;
    if (withWorkbook)
        app->workbooks()->add();
    Outcome outcome;
    try {
        // deferCalls comes before the statement, so that every call in it is held back until
        // settle.
        if (deferred)
            app->deferCalls();
        try {
            runStatement(statement, *app, text);
        } catch (...) {
            // settle runs even when the statement throws, and the first error is then rethrown; if
            // settle throws instead, its error is the one recorded.
            app->settle();
            throw;
        }
        app->settle();
    } catch (const AutomationError& error) {
        // Only AutomationError is recorded; any other exception leaves this function and fails the
        // test.
        outcome.failure = error.description();
    }
    if (withWorkbook) {
        auto sheets = app->sheets();
        // The count is asked again on every pass, so the state is read from the process after
        // settle.
        for (int i = 1; i <= sheets->count(); ++i)
            outcome.state << sheets->item(i)->name();
        outcome.state << QString::number(app->activeSheet()->pictures()->count());
    }
    return outcome;
}

} // namespace

// Registers Statement with Qt's meta-type system, so QTest columns can hold it.
Q_DECLARE_METATYPE(Statement)

void TestBuiltinApplication::deferredCallsFailAsCallsCarriedOutAtOnce_data() {
    // fails says whether the at-once run must fail; the deferred run must then match it exactly.
    QTest::addColumn<Statement>("statement");
    QTest::addColumn<bool>("withWorkbook");
    QTest::addColumn<bool>("fails");
    QTest::newRow("a refused name fails, and the rename after it is not carried out")
        << Statement::RefusedNameThenAnother << true << true;
    QTest::newRow("an object asked of an instance without a workbook does not exist")
        << Statement::NameWithoutWorkbook << false << true;
    QTest::newRow("a file that is no picture fails its insert; nothing after it is carried out")
        << Statement::UnreadablePictureSelected << true << true;
    QTest::newRow("a read reports the refused name sent before it, not its own result")
        << Statement::RefusedNameThenRead << true << true;
    QTest::newRow("calls that all succeed are all carried out, in order")
        << Statement::NamesAndRead << true << false;
}

// The same statement runs twice in separate processes, and the deferred run must give the same
// failure text and the same end state as the at-once run.
void TestBuiltinApplication::deferredCallsFailAsCallsCarriedOutAtOnce() {
    QFETCH(Statement, statement);
    QFETCH(bool, withWorkbook);
    QFETCH(bool, fails);
    // A text file with a .jpg name is written, to be given as a picture in the statement that
    // inserts one.
    QFile text(m_files->filePath(QStringLiteral("notes.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    const Outcome atOnce = outcomeOf(statement, withWorkbook, false, *m_processes, text.fileName());
    const Outcome deferred =
        outcomeOf(statement, withWorkbook, true, *m_processes, text.fileName());
    // Only the at-once run is checked against fails; the deferred run has to equal it word for
    // word.
    QCOMPARE(atOnce.failure.isEmpty(), !fails);
    QCOMPARE(deferred.failure, atOnce.failure);
    QCOMPARE(deferred.state, atOnce.state);
}

// QTEST_MAIN supplies main, which runs every private slot above in order.
QTEST_MAIN(TestBuiltinApplication)
#include "tst_builtinapplication.moc"
