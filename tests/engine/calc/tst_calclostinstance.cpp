/*
 * Tests what happens when the soffice process group is killed under live automation objects.
 * Before each row, init starts a fresh instance. It opens a workbook saved as .xls, adds another
 * workbook and inserts and selects a picture, keeping the application, sheet, pictures and
 * picture, and then kills the group. Afterwards each wrapper call must raise AutomationError
 * marked as application gone within five seconds. The first call also removes the lock the
 * instance left on the opened workbook, unless the lock names another LibreOffice. A full
 * insertPictures run killed midway must report one error box and end. cleanup drops the references
 * and removes the socket the killed instance left.
 */
#include "engine/calc/CalcApplicationProvider.h"
#include "engine/calc/LockFile.h"
#include "engine/run/InsertRun.h"
#include "platform/ScriptedMessageBoxService.h"
#include "tests/engine/calc/CalcTestSupport.h"
#include "tests/engine/calc/RecordingCalcProvider.h"
#include "tests/engine/run/ScriptedRunWindow.h"

#include <com/sun/star/frame/XStorable.hpp>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <functional>
#include <unistd.h>

using namespace tamblor::engine;
using namespace tamblor::engine::calc;
using namespace calctest;

using Step = std::function<void()>;
// Lets a std::function serve as a QTest data column.
Q_DECLARE_METATYPE(Step)

namespace {

// Each call must raise AutomationError saying the application is gone, and soon: nothing may wait
// for the dead instance, and a run can tell that no later call will succeed.
void expectPromptFailure(const char* what, const Step& step) {
    QElapsedTimer clock;
    clock.start();
    bool raised = false;
    bool gone = false;
    try {
        step();
    } catch (const AutomationError& error) {
        raised = true;
        // A failure that is not marked as gone fails the check just like no exception.
        gone = error.applicationGone();
    }
    QVERIFY2(raised, what);
    QVERIFY2(gone, what);
    QVERIFY2(clock.elapsed() < 5000, what);
}

using RecordingProvider = tamblor::testing::RecordingCalcProvider;

} // namespace

class TestCalcLostInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyCallAfterTheInstanceIsKilledRaisesPromptly_data();
    void everyCallAfterTheInstanceIsKilledRaisesPromptly();
    void theLocksItHeldOnOpenedWorkbooksAreRemoved_data();
    void theLocksItHeldOnOpenedWorkbooksAreRemoved();
    void aRunWhoseInstanceIsKilledReportsItOnceAndEnds();

private:
    // The calls before the kill.
    void start();

    // Lives for the whole test case, so the picture and the state directory are shared by every
    // row.
    QTemporaryDir m_dir;
    QString m_picture;
    std::shared_ptr<SpreadsheetApplication> m_app;
    std::shared_ptr<Sheet> m_sheet;
    std::shared_ptr<Pictures> m_pictures;
    std::shared_ptr<Picture> m_picture1;
    QString m_workbook;
};

void TestCalcLostInstance::initTestCase() {
    m_picture = writePicture(m_dir.path(), "p.png", 30, 20, 3780);
}

void TestCalcLostInstance::init() {
    // A fresh instance per row: the first call after the kill is the one that meets the dead
    // connection, and each row makes a different call first.
    m_app = CalcApplicationProvider(m_dir.filePath("state")).create();
    // Failures before the kill end the test with the error's text, whether they come from the
    // wrapper or from raw UNO.
    try {
        start();
    } catch (const AutomationError& e) {
        QFAIL(qPrintable(e.description()));
    } catch (const uno::Exception& e) {
        QFAIL(qPrintable(toQt(e.Message)));
    }
    // A negative pid signals the whole process group with that id, so the instance's child
    // processes die with it.
    const pid_t pid = calcOf(*m_app).session()->processId();
    QVERIFY(pid > 0);
    ::kill(-pid, SIGKILL);
}

void TestCalcLostInstance::start() {
    m_app->setDisplayAlerts(false);
    // An older-format workbook that LibreOffice itself wrote, opened as a target is.
    m_app->workbooks()->add();
    m_workbook = m_dir.filePath("book.xls");
    // The directory is shared across rows, so an earlier row's workbook and lock are cleared
    // first.
    QFile::remove(m_workbook);
    QFile::remove(lockFileOf(m_workbook));
    beans::PropertyValue filter[] = {
        calc::property("FilterName", uno::Any(rtl::OUString("MS Excel 97")))};
    // storeToURL writes a copy without moving the new document, and open() then loads that copy as
    // a target is loaded, which makes LibreOffice put a lock next to it.
    uno::Reference<frame::XStorable>(calcOf(*m_app).session()->activeDocument()->model,
                                     uno::UNO_QUERY_THROW)
        ->storeToURL(fileUrl(m_workbook), uno::Sequence<beans::PropertyValue>(filter, 1));
    m_app->workbooks()->open(m_workbook);
    // A newer workbook becomes active, so the picture goes onto its sheet rather than into the
    // opened .xls.
    m_app->workbooks()->add();
    m_sheet = m_app->activeSheet();
    m_pictures = m_sheet->pictures();
    m_picture1 = m_pictures->insert(m_picture);
    m_picture1->select();
}

void TestCalcLostInstance::cleanup() {
    // The pipe name is read while m_app still exists, because calcOf needs it; the references are
    // then dropped from the picture up to the application.
    const QString pipe = calcOf(*m_app).session()->pipeName();
    m_picture1.reset();
    m_pictures.reset();
    m_sheet.reset();
    m_app.reset();
    // A killed soffice leaves its pipe's socket behind.
    QFile::remove(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(geteuid()).arg(pipe));
}

void TestCalcLostInstance::everyCallAfterTheInstanceIsKilledRaisesPromptly_data() {
    QTest::addColumn<Step>("first");
    // Each row makes a different kind of call meet the dead connection first: a read, an insert,
    // new sheets or workbooks, visibility and the selection.
    QTest::newRow("reading a picture's position first") << Step([this] { m_picture1->top(); });
    QTest::newRow("inserting a picture first") << Step([this] { m_pictures->insert(m_picture); });
    QTest::newRow("adding a sheet first") << Step([this] { m_app->sheets()->add(); });
    QTest::newRow("adding a workbook first") << Step([this] { m_app->workbooks()->add(); });
    QTest::newRow("making the application visible first")
        << Step([this] { m_app->setVisible(true); });
    QTest::newRow("moving the selection first") << Step([this] { m_app->selection()->setTop(5); });
}

void TestCalcLostInstance::everyCallAfterTheInstanceIsKilledRaisesPromptly() {
    QFETCH(Step, first);
    expectPromptFailure("the first call", first);
    // After the first call fails, every later wrapper call must fail the same way, so the loss is
    // remembered rather than reported once.
    expectPromptFailure("name", [this] { m_app->name(); });
    expectPromptFailure("DisplayAlerts", [this] { m_app->setDisplayAlerts(false); });
    expectPromptFailure("Visible", [this] { m_app->setVisible(true); });
    expectPromptFailure("Workbooks.Add", [this] { m_app->workbooks()->add(); });
    // Opening the picture as a workbook must fail as gone, not as an unreadable file.
    expectPromptFailure("Workbooks.Open", [this] { m_app->workbooks()->open(m_picture); });
    expectPromptFailure("ActiveSheet", [this] { m_app->activeSheet(); });
    expectPromptFailure("Sheets.Count", [this] { m_app->sheets(); });
    expectPromptFailure("Sheet.Name", [this] { m_sheet->name(); });
    expectPromptFailure("Sheet.Name =", [this] { m_sheet->setName("x"); });
    expectPromptFailure("Sheet.Delete", [this] { m_sheet->remove(); });
    expectPromptFailure("Pictures.Insert", [this] { m_pictures->insert(m_picture); });
    expectPromptFailure("Pictures.Count", [this] { m_pictures->count(); });
    expectPromptFailure("Pictures.Item", [this] { m_pictures->item(1); });
    expectPromptFailure("Picture.Width", [this] { m_picture1->width(); });
    expectPromptFailure("Picture.Select", [this] { m_picture1->select(); });
    expectPromptFailure("Selection.Left", [this] { m_app->selection()->setLeft(1); });
}

void TestCalcLostInstance::theLocksItHeldOnOpenedWorkbooksAreRemoved_data() {
    QTest::addColumn<bool>("othersLock");
    QTest::newRow("the lock the instance left is removed") << false;
    QTest::newRow("a lock that names another LibreOffice is kept") << true;
}

void TestCalcLostInstance::theLocksItHeldOnOpenedWorkbooksAreRemoved() {
    QFETCH(bool, othersLock);
    const QString lock = lockFileOf(m_workbook);
    QVERIFY2(QFile::exists(lock), "the killed instance left no lock to remove");
    if (othersLock) {
        // Truncating leaves only the other office's entry in the lock.
        QFile other(lock);
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write(
            ",someone,elsewhere,13.12.2026 05:00,file:///home/someone/.config/libreoffice/4;");
    }
    // The first call after the kill removes the lock; afterwards the lock exists exactly when it
    // named another LibreOffice.
    expectPromptFailure("the first call", [this] { m_app->name(); });
    QCOMPARE(QFile::exists(lock), othersLock);
}

void TestCalcLostInstance::aRunWhoseInstanceIsKilledReportsItOnceAndEnds() {
    QTemporaryDir state;
    // The recording provider keeps the application it created in created, so the test can reach
    // its process id.
    RecordingProvider provider(state.filePath("state"));
    tamblor::platform::ScriptedMessageBoxService boxes;
    tamblor::testing::ScriptedRunWindow window;
    window.option3 = true;
    for (int k = 0; k < 5; ++k)
        window.entries << m_picture;
    int yields = 0;
    window.onYield = [&] {
        // The third picture's first yield: two pictures are in, and the instance is shown.
        if (++yields != 5)
            return;
        const pid_t pid = calcOf(*provider.created).session()->processId();
        QVERIFY(pid > 0);
        ::kill(-pid, SIGKILL);
        // Dead (a zombie at most) before the run goes on, so the next call meets a dead office.
        QElapsedTimer waited;
        waited.start();
        // Polls /proc/pid/stat for up to 5 s and stops once the file cannot be opened or the
        // process state is 'Z'. The state is read two characters after the last ')', because the
        // command name in parentheses may itself hold spaces or ')'. In "1234 (soffice.bin) Z …"
        // the character at close+1 is a space and the one at close+2 is 'Z'.
        while (waited.elapsed() < 5000) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                break;
            const QByteArray text = stat.readAll();
            const qsizetype close = text.lastIndexOf(')');
            if (close > 0 && text.size() > close + 2 && text.at(close + 2) == 'Z')
                break;
            QThread::msleep(20);
        }
    };
    tamblor::engine::insertPictures(window, provider, boxes);
    // The loss is reported in a single box with this caption, and its text must hold this line
    // marker.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().caption, QStringLiteral("Application Error"));
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("at line 148\r")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(window.texts.size(), 4);
    // The window was set busy once and cleared once, so the run ended normally after the error.
    QCOMPARE(window.busyChanges, (QList<bool>{true, false}));
    // The same release and socket removal as in cleanup, for the run's own instance.
    const QString pipe = calcOf(*provider.created).session()->pipeName();
    provider.created.reset();
    QFile::remove(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(geteuid()).arg(pipe));
}

QTEST_GUILESS_MAIN(TestCalcLostInstance)
#include "tst_calclostinstance.moc"
