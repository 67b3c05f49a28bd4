// The installed program in a real X server, driven by real input: load the samples, insert them
// below each other into the built-in application, see its workbook come to the front, then check
// and save it.
#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/builtin/BuiltinApplicationProvider.h"
#include "engine/builtin/SocketChannel.h"
#include "tests/ProcessOutput.h"
#include "tests/XWindows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace tamblor;
using engine::dispatch::CallKind;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    return testing::processOutput(program, arguments);
}

QStringList windowsNamed(const QString& pattern) {
    const QString out =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), pattern});
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

// Waits until as many windows carry the program's caption (the main window and its boxes).
bool waitForTamblorWindows(int count) {
    for (int i = 0; i < 300; ++i) {
        if (windowsNamed(QStringLiteral("^Tamblor$")).size() == count)
            return true;
        QTest::qWait(100);
    }
    return false;
}

void xdotool(const QStringList& arguments) {
    run(QStringLiteral("xdotool"), arguments);
}

// Clicks at a point of the window given in layout twips.
void clickAt(const QString& window, int xTwips, int yTwips) {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
             QString::number(xTwips / 15), QString::number(yTwips / 15)});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void pressKey(const QString& key) {
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_home;
    QProcess m_program;
    QString m_prefix;

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run the suite through the README's test command");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool, which the README's test command installs");
    }

    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        m_prefix = m_home->filePath(QStringLiteral("prefix"));
        QProcess install;
        install.start(QStringLiteral("cmake"),
                      {QStringLiteral("--install"), QStringLiteral(TAMBLOR_BINARY_DIR),
                       QStringLiteral("--prefix"), m_prefix});
        QVERIFY(install.waitForFinished(120'000));
        QCOMPARE(install.exitCode(), 0);

        const QString config = m_home->filePath(QStringLiteral("config"));
        const QString runtime = m_home->filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(config));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile settings(config + QStringLiteral("/Harrowick.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Tamblor]\nSpreadsheetApplication=builtin\n");
        settings.close();
        // This test and the processes it starts share the private runtime folder, so attaching
        // finds the instance the program started and nothing else.
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), m_home->path());
        m_program.setProcessEnvironment(env);
    }

    void cleanup() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
        // A workbook left open by a case that failed before it quit the instance.
        try {
            quitInstance(sheetsProvider().attachInstance());
        } catch (const engine::AutomationError&) {
        }
    }

    void samplesGoBelowEachOtherIntoTheBuiltInApplication() {
        m_program.start(m_prefix + QStringLiteral("/bin/tamblor"), {});
        QVERIFY(m_program.waitForStarted());
        QVERIFY2(waitForTamblorWindows(1), "the main window did not appear");
        const QString window = windowsNamed(QStringLiteral("^Tamblor$")).first();
        QTest::qWait(300);

        clickAt(window, 120 + 240 + 200, 5340 + 1000 + 120); // "Insert pictures below each other"
        clickAt(window, 4080 + 1920, 3780 + 200);            // "Load Sample/Example Files"
        QVERIFY2(waitForTamblorWindows(2), "the question about the samples folder did not come");
        pressKey(QStringLiteral("Escape")); // No: do not open the folder
        QVERIFY(waitForTamblorWindows(1));

        clickAt(window, 120 + 3900, 7260 + 200); // "Start Inserting Images"
        QVERIFY2(waitForTamblorWindows(2), "the run did not end with its message");
        pressKey(QStringLiteral("Return")); // "Done."
        QVERIFY(waitForTamblorWindows(1));
        // The main window stayed on top for the run; now the workbook is in front, with the focus.
        const QStringList books = windowsNamed(QStringLiteral(" - Tamblor Sheets$"));
        QCOMPARE(books.size(), 1);
        QTRY_VERIFY2(testing::stackedAbove(books.first(), window),
                     "the workbook's window is not above the main window");
        QTRY_COMPARE(testing::focusedWindow(), books.first());

        const QStringList samples =
            QDir(m_prefix + QStringLiteral("/lib/tamblor/Samples")).entryList(QDir::Files);
        QCOMPARE(samples.size(), 5);

        auto attached = sheetsProvider().attachInstance();
        auto pictures = attached.application->activeSheet()->pictures();
        QCOMPARE(pictures->count(), samples.size());
        double top = 0;
        for (int k = 1; k <= pictures->count(); ++k) {
            auto picture = pictures->item(k);
            QCOMPARE(picture->top(), top);
            top += picture->height();
        }

        const QString saved = m_home->filePath(QStringLiteral("samples.xlsx"));
        const auto book =
            attached.channel->call(sheets::protocol::kApplicationHandle,
                                   sheets::protocol::Member::ActiveWorkbook, CallKind::Get, {});
        QVERIFY(std::holds_alternative<sheets::protocol::ObjectHandle>(book));
        attached.channel->call(std::get<sheets::protocol::ObjectHandle>(book),
                               sheets::protocol::Member::SaveAs, CallKind::Get, {saved});
        QVERIFY(QFile::exists(saved));

        // A real spreadsheet application opens what was saved.
        const QString out = m_home->filePath(QStringLiteral("converted"));
        QProcess soffice;
        soffice.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=file://") + m_home->path() +
                           QStringLiteral("/lo-profile"),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("csv"), QStringLiteral("--outdir"), out, saved});
        QVERIFY(soffice.waitForFinished(180'000));
        QVERIFY(QFile::exists(out + QStringLiteral("/samples.csv")));

        quitInstance(std::move(attached));
    }

    // The command line leaves its workbook open in the built-in application, in front with the
    // focus, whichever run put the pictures in.
    void theCommandLineLeavesItsWorkbookInFront_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("the window's run") << QStringList();
        QTest::newRow("the layout run, from a cell given")
            << QStringList{QStringLiteral("--at"), QStringLiteral("B2")};
    }
    void theCommandLineLeavesItsWorkbookInFront() {
        QFETCH(QStringList, options);
        m_program.start(m_prefix + QStringLiteral("/bin/tamblor"),
                        QStringList{QStringLiteral("insert"), QStringLiteral("--application"),
                                    QStringLiteral("builtin")} +
                            options +
                            QStringList{m_prefix + QStringLiteral("/lib/tamblor/Samples")});
        QVERIFY(m_program.waitForFinished(120'000));
        QCOMPARE(m_program.exitCode(), 0);
        const QStringList books = windowsNamed(QStringLiteral(" - Tamblor Sheets$"));
        QCOMPARE(books.size(), 1);
        QTRY_COMPARE(testing::focusedWindow(), books.first());
    }

private:
    // The installed built-in application, found in the test's private runtime folder.
    engine::builtin::BuiltinApplicationProvider sheetsProvider() const {
        engine::builtin::BuiltinApplicationProvider::Options options;
        options.program = m_prefix + QStringLiteral("/lib/tamblor/tamblor-sheets");
        return engine::builtin::BuiltinApplicationProvider(options);
    }
    static void quitInstance(engine::builtin::BuiltinApplicationProvider::Instance attached) {
        const pid_t pid = attached.channel->processId();
        attached.channel->call(sheets::protocol::kApplicationHandle, sheets::protocol::Member::Quit,
                               CallKind::Get, {});
        attached = {};
        for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
            QTest::qWait(50);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
