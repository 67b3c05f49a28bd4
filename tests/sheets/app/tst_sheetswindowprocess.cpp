// The built-in application's window in a real X server: shown when made visible, saved through
// Save As, read back by LibreOffice, and asking before it closes with unsaved changes.
#include "tests/engine/builtin/SheetsProcessFixture.h"
#include "tests/sheets/package/CellsWorkbook.h"

#include "engine/AutomationError.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "tests/ProcessOutput.h"

using namespace tamblor;
using sheets::protocol::CallKind;
using sheets::protocol::kApplicationHandle;
using sheets::protocol::Member;

namespace {

// Output of a helper program, waiting at most ms milliseconds, 20 s unless given.
QString run(const QString& program, const QStringList& arguments, int ms = 20'000) {
    return testing::processOutput(program, arguments, ms);
}

// The X window with exactly this title, or 0 when none appears in time.
qulonglong waitForWindow(const QString& title) {
    // Polls xdotool every 100 ms for up to 15 s.
    QDeadlineTimer deadline(15'000);
    while (!deadline.hasExpired()) {
        // The title is escaped and anchored, so the dot in "saved.xlsx" matches only a dot and a
        // longer title never matches.
        const QString ids =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--name"),
                 QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
        if (!ids.isEmpty())
            return ids.split(QLatin1Char('\n')).constLast().toULongLong();
        QTest::qWait(100);
    }
    return 0;
}

bool waitForFile(const QString& path) {
    QDeadlineTimer deadline(15'000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QTest::qWait(50);
    // Checked once more after the loop, so a file appearing just as the deadline passes still
    // counts.
    return QFile::exists(path);
}

} // namespace

class TestSheetsWindowProcess : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theWindowShowsTheWorkbookAndSavesItThroughSaveAs();
    void theWindowShowsAnOpenedWorkbooksValues();

private:
    QString call(Member member, std::initializer_list<sheets::protocol::Value> arguments = {});
    void convertWithLibreOffice(const QString& workbook, QString& content);

    // Set by each test from its started instance; cleanup drops it before the processes and the
    // folder.
    std::unique_ptr<testing::SheetsProcesses> m_processes;
    std::shared_ptr<engine::builtin::SocketChannel> m_channel;
    std::unique_ptr<QTemporaryDir> m_files;
};

void TestSheetsWindowProcess::init() {
    // Without an X display nothing can be shown or typed into, so the test is skipped rather than
    // failed.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: the test command runs the tests under xvfb-run");
    qputenv("QT_QPA_PLATFORM", "xcb"); // for the sheets process only; this test runs offscreen
    m_processes = std::make_unique<testing::SheetsProcesses>();
    m_files = std::make_unique<QTemporaryDir>();
}

void TestSheetsWindowProcess::cleanup() {
    m_channel.reset();
    m_processes.reset();
    m_files.reset();
    // Puts back the platform that init changed; the next init sets xcb again.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString TestSheetsWindowProcess::call(Member member,
                                      std::initializer_list<sheets::protocol::Value> arguments) {
    // Every call is a Get on the application; a reply that is not text comes back empty, so
    // callers that only queue or trigger ignore it.
    const auto value = m_channel->call(kApplicationHandle, member, CallKind::Get, arguments);
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

void TestSheetsWindowProcess::convertWithLibreOffice(const QString& workbook, QString& content) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    const QString out = m_files->filePath(QStringLiteral("converted"));
    QProcess lo;
    // LibreOffice gets a profile of its own inside the test folder and runs headless, converting
    // the workbook to ODS.
    lo.start(soffice,
             {QStringLiteral("-env:UserInstallation=") +
                  QUrl::fromLocalFile(m_files->filePath(QStringLiteral("lo-profile"))).toString(),
              QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("ods"),
              QStringLiteral("--outdir"), out, workbook});
    QVERIFY(lo.waitForFinished(180'000));
    // The output keeps the input's base name, so this path fits only a workbook named saved.
    const QString ods = out + QStringLiteral("/saved.ods");
    QVERIFY2(QFile::exists(ods), lo.readAllStandardError().constData());
    // content.xml inside the ODS package, printed to stdout by unzip -p, holds the sheets and
    // their frames.
    content =
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), ods, QStringLiteral("content.xml")});
}

void TestSheetsWindowProcess::theWindowShowsTheWorkbookAndSavesItThroughSaveAs() {
    auto instance = m_processes->start();
    m_channel = instance.channel;
    auto app = instance.application;
    app->setDisplayAlerts(false);
    app->workbooks()->add();
    // A 64×48 red picture and a 32×32 blue one, written into the test folder.
    const QString red = testing::writePicture(m_files->filePath("red.png"), QSize(64, 48), 96);
    const QString blue =
        testing::writePicture(m_files->filePath("blue.png"), QSize(32, 32), 96, Qt::blue);
    app->activeSheet()->pictures()->insert(red);
    app->activeWorkbook()->sheets()->add();
    app->activeSheet()->pictures()->insert(blue);
    app->setVisible(true);

    const qulonglong window = waitForWindow(QStringLiteral("Book1 - Tamblor Sheets"));
    QVERIFY2(window != 0, "no window titled \"Book1 - Tamblor Sheets\" appeared");
    // The window's state, one item per line: its title, the sheet names in order with the added
    // Sheet2 first, and two further fields.
    QCOMPARE(call(Member::TestWindowState).split(QLatin1Char('\n')),
             QStringList({"Book1 - Tamblor Sheets", "Sheet2|Sheet1", "0", "shown"}));

    // Save As from the keyboard; the process's scripted dialog answers with a name without
    // extension, which gets ".xlsx".
    call(Member::TestQueueFileName, {m_files->filePath(QStringLiteral("saved"))});
    const QString id = QString::number(window);
    // --sync waits until the window has focus, so the keystroke that follows reaches it.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                    QStringLiteral("ctrl+shift+s")});
    const QString saved = m_files->filePath(QStringLiteral("saved.xlsx"));
    // If the file never appears, the dialog log is shown to tell what the dialogs were asked.
    QVERIFY2(waitForFile(saved), qPrintable(call(Member::TestDialogLog)));
    // After Save As the title names the new file.
    QVERIFY(waitForWindow(QStringLiteral("saved.xlsx - Tamblor Sheets")) != 0);

    QString content;
    convertWithLibreOffice(saved, content);
    const auto sheet2 = content.indexOf(QStringLiteral("table:name=\"Sheet2\""));
    const auto sheet1 = content.indexOf(QStringLiteral("table:name=\"Sheet1\""));
    // Sheet order must survive the round trip: Sheet2 has to come before Sheet1 in LibreOffice's
    // content too.
    QVERIFY2(sheet2 >= 0 && sheet1 > sheet2, "LibreOffice does not see Sheet2 before Sheet1");
    // One frame for each of the two pictures.
    QCOMPARE(content.count(QStringLiteral("<draw:frame")), 2);

    // Unsaved changes: the window asks whatever DisplayAlerts says; Cancel keeps it open.
    app->activeSheet()->pictures()->insert(red);
    // The answer is queued before close is triggered, so the scripted dialog has it when it asks.
    call(Member::TestQueueSaveChanges, {QStringLiteral("cancel")});
    call(Member::TestTrigger, {QStringLiteral("close")});
    QVERIFY(call(Member::TestDialogLog).contains(QStringLiteral("askSaveChanges:saved.xlsx")));
    const pid_t pid = m_channel->processId();
    QVERIFY(testing::isRunning(pid));
    // Discard lets the next close go on, and the process ends.
    call(Member::TestQueueSaveChanges, {QStringLiteral("discard")});
    try {
        call(Member::TestTrigger, {QStringLiteral("close")});
    } catch (const engine::AutomationError&) {
        // The process may end before its answer is read.
    }
    QVERIFY(testing::waitUntilGone(pid));
}

// A workbook made elsewhere: its table shows, at its row heights and column widths. The
// screenshot stays in the test's folder (screenshots/cells.png) to be looked at.
void TestSheetsWindowProcess::theWindowShowsAnOpenedWorkbooksValues() {
    // Column A is 24 wide and B to D 13; row 1 is 24 high and holds headers by shared-string index
    // 0 to 3.
    QByteArray data = "<cols><col min=\"1\" max=\"1\" width=\"24\" customWidth=\"1\"/>"
                      "<col min=\"2\" max=\"4\" width=\"13\" customWidth=\"1\"/></cols>"
                      "<sheetData><row r=\"1\" ht=\"24\" customHeight=\"1\">"
                      "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>";
    const char* fruit[] = {"Apples", "Pears", "Plums", "Cherries", "Quinces"};
    // Rows 2 to 6 hold a name, a price of r*12.5, a boolean of r%2 and a formula B*2 with its
    // cached value r*25; for row 2 that is 25, false and 50.
    for (int r = 2; r <= 6; ++r) {
        const QByteArray n = QByteArray::number(r);
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + fruit[r - 2] +
                "</t></is></c><c r=\"B" + n + "\"><v>" + QByteArray::number(r * 12.5) +
                "</v></c><c r=\"C" + n + "\" t=\"b\"><v>" + QByteArray::number(r % 2) +
                "</v></c><c r=\"D" + n + "\"><f>B" + n + "*2</f><v>" + QByteArray::number(r * 25) +
                "</v></c></row>";
    }
    // Row 7 stays empty; row 9 holds a large number, shared string 4 and an error value.
    data += "<row r=\"8\"><c r=\"A8\" t=\"inlineStr\"><is><t>A note that runs on over the "
            "empty cells beside it</t></is></c></row><row r=\"9\"><c r=\"A9\"><v>1E+20</v>"
            "</c><c r=\"B9\" t=\"s\"><v>4</v></c><c r=\"C9\" t=\"e\"><v>#DIV/0!</v></c>"
            "</row></sheetData>";
    const QString path = m_files->filePath(QStringLiteral("fruit.xlsx"));
    // The shared strings in index order; index 4, "00123", stays text rather than becoming a
    // number.
    QVERIFY(cellsworkbook::write(path, {cellsworkbook::sheetPart(data)},
                                 "<si><t>Fruit</t></si><si><t>Price</t></si><si><t>In stock</t>"
                                 "</si><si><t>Twice</t></si><si><t>00123</t></si>"));
    auto instance = m_processes->start();
    m_channel = instance.channel;
    auto app = instance.application;
    app->setDisplayAlerts(false);
    app->workbooks()->open(path);
    app->setVisible(true);
    QVERIFY(waitForWindow(QStringLiteral("fruit.xlsx - Tamblor Sheets")) != 0);
    // Relative to the working directory, so the screenshot outlives the temporary folder.
    QDir().mkpath(QStringLiteral("screenshots"));
    const QString shot = QDir::current().absoluteFilePath(QStringLiteral("screenshots/cells.png"));
    // An old screenshot is removed, so a failed grab cannot pass on an earlier file.
    QFile::remove(shot);
    QTest::qWait(500); // the first paint reaches the display
    call(Member::TestGrabWindow, {shot});
    const QImage image(shot);
    QVERIFY2(!image.isNull(), "no screenshot");
    // The values are drawn: the table's area, right of the row numbers, holds text.
    int dark = 0;
    // Only the upper third and the left half are scanned, and a pixel counts as dark when its gray
    // value is below 0x60.
    for (int y = 0; y < image.height() / 3; ++y)
        for (int x = 60; x < image.width() / 2; ++x)
            dark += qGray(image.pixel(x, y)) < 0x60;
    QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
    qInfo("screenshot %s: %d dark pixels in the table's area", qPrintable(shot), dark);
}

QTEST_MAIN(TestSheetsWindowProcess)
#include "tst_sheetswindowprocess.moc"
