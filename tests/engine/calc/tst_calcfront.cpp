// A run into LibreOffice Calc ends with its workbook's window in front of the window the user
// was in, and with the focus, as the test command's X server has it.
#include "engine/calc/CalcApplicationProvider.h"
#include "engine/calc/CalcInstalled.h"
#include "engine/run/InsertRun.h"
#include "platform/ScriptedMessageBoxService.h"
#include "tests/XWindows.h"
#include "tests/engine/calc/CalcTestSupport.h"
#include "tests/engine/calc/RecordingCalcProvider.h"
#include "tests/engine/run/ScriptedRunWindow.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace tamblor::engine;
using namespace tamblor::engine::calc;
namespace testing = tamblor::testing;

namespace {

using RecordingProvider = tamblor::testing::RecordingCalcProvider;

QString xdotool(const QStringList& arguments) {
    return testing::processOutput(QStringLiteral("xdotool"), arguments);
}

} // namespace

class TestCalcFront : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!calcInstalled())
            QFAIL("LibreOffice is not installed (tools/debian-packages.txt installs it)");
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run the suite through the README's test command");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool, which the README's test command installs");
    }

    void theRunsWorkbookComesAboveTheWindowInUseWithTheFocus() {
        QTemporaryDir dir;
        const QString picture = calctest::writePicture(dir.path(), "p.png", 40, 30, 3780);
        RecordingProvider provider(dir.filePath("state"));
        tamblor::platform::ScriptedMessageBoxService boxes;
        testing::ScriptedRunWindow window;
        window.option3 = true;
        window.entries = {picture, picture};
        // The window the user is in. Calc shows the workbook after the first picture; at the
        // second picture's first yield the user goes back to this window, which is then above
        // the workbook's with the focus. Calc is given the moment to see the focus go that it
        // has while a user reads the run's box.
        QWindow inUse;
        inUse.setTitle(QStringLiteral("in use"));
        inUse.resize(400, 300);
        inUse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inUse));
        const QString mine = QString::number(inUse.winId());
        bool inFront = false;
        int yields = 0;
        window.onYield = [&] {
            if (++yields != 3)
                return;
            xdotool({QStringLiteral("windowraise"), mine});
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mine});
            inFront = testing::focusedWindow() == mine;
            QTest::qWait(500);
        };
        insertPictures(window, provider, boxes);
        QVERIFY2(inFront, "the window in use did not get the focus before the run's end");
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Done.")});
        const QString out =
            xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("LibreOffice Calc$")});
        const QStringList calcWindows =
            out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
        QCOMPARE(calcWindows.size(), 1);
        QTRY_VERIFY2(testing::stackedAbove(calcWindows.first(), mine),
                     "the workbook's window is not above the window in use");
        QTRY_COMPARE(testing::focusedWindow(), calcWindows.first());
        const QString pipe = calctest::calcOf(*provider.created).session()->pipeName();
        provider.created.reset();
        QVERIFY(calctest::endInstance(pipe));
    }
};

QTEST_MAIN(TestCalcFront)
#include "tst_calcfront.moc"
