/*
 * Tests how CalcApplicationProvider starts and ends LibreOffice instances. A created application
 * starts nothing until its first call. That call makes a profile directory named after the
 * instance's pipe and adds the pipe to the record file. Dropping the last reference to a hidden
 * instance ends its process and removes both, even with a changed workbook. A separate client
 * process leaves a visible, modified, unsaved workbook behind, and the test attaches to it by
 * pipe, checks it and then ends it. Attaching when a recorded instance no longer answers throws
 * and forgets that record and its profile.
 */
#include "engine/calc/CalcApplicationProvider.h"
#include "engine/calc/InstanceRecord.h"
#include "tests/engine/calc/CalcTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/ui/XUIElement.hpp>
#include <csignal>
#include <memory>

using namespace tamblor::engine;
using namespace tamblor::engine::calc;
using namespace calctest;

class TestCalcLifetime : public QObject {
    Q_OBJECT
private slots:
    void init();
    void anInstanceStartsAtItsFirstCallAndEndsWithItsLastReferenceWhileHidden();
    void aVisibleRunOutlivesItsClientWithTheWorkbookShownModifiedAndUnsaved_data();
    void aVisibleRunOutlivesItsClientWithTheWorkbookShownModifiedAndUnsaved();
    void attachingForgetsInstancesThatNoLongerAnswer();

private:
    QStringList profileDirs() const;
    // Recreated by init before every test function and data row, so no profile directory or record
    // carries over between them.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_state;
};

void TestCalcLifetime::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_state = m_dir->filePath("state");
}

// Each instance's profile lives in a subdirectory of the state directory named after its pipe, so
// this list is the set of live profiles.
QStringList TestCalcLifetime::profileDirs() const {
    return QDir(m_state).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

void TestCalcLifetime::anInstanceStartsAtItsFirstCallAndEndsWithItsLastReferenceWhileHidden() {
    CalcApplicationProvider provider(m_state);
    auto app = provider.create();
    // create() alone starts nothing: no profile directory and no recorded pipe yet.
    QVERIFY(profileDirs().isEmpty());
    QVERIFY(InstanceRecord(provider.recordFile()).names().isEmpty());

    // This first call is the one that starts the instance.
    QCOMPARE(app->name(), QString("LibreOffice"));
    const QString pipe = calcOf(*app).session()->pipeName();
    const pid_t pid = calcOf(*app).session()->processId();
    QCOMPARE(profileDirs(), QStringList{pipe});
    QCOMPARE(InstanceRecord(provider.recordFile()).names(), QStringList{pipe});
    QVERIFY(instanceAnswers(pipe));
    // Its own profile, never the user's default one.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    // /proc cmdline is NUL-separated, so a byte search finds the UserInstallation argument
    // pointing at state/<pipe>.
    QVERIFY(cmdline.readAll().contains("-env:UserInstallation=" +
                                       QUrl::fromLocalFile(m_state + "/" + pipe).toEncoded()));

    // A new workbook with a renamed sheet leaves unsaved changes, which must not keep the hidden
    // instance alive once the last reference goes.
    app->workbooks()->add();
    app->activeSheet()->setName("Changed");
    app.reset();
    QVERIFY(!instanceAnswers(pipe));
    // Signal 0 only checks that the process exists; a nonzero result means it is gone.
    QVERIFY(::kill(pid, 0) != 0);
    QVERIFY(profileDirs().isEmpty());
    QVERIFY(InstanceRecord(provider.recordFile()).names().isEmpty());
}

namespace {

// Reads the frame's LayoutManager property and returns the resource URL of each UI element it
// holds, such as the menu bar.
QStringList uiElements(const uno::Reference<frame::XFrame>& frame) {
    uno::Reference<beans::XPropertySet> properties(frame, uno::UNO_QUERY_THROW);
    uno::Reference<frame::XLayoutManager> layout;
    properties->getPropertyValue("LayoutManager") >>= layout;
    QStringList names;
    const auto elements = layout->getElements();
    for (const auto& element : elements)
        names << toQt(element->getResourceURL());
    return names;
}

// Returns the model only when exactly one spreadsheet document is open; with none or with two or
// more it returns an empty reference, so the check on the result fails in both cases.
uno::Reference<frame::XModel> onlySpreadsheet(const CalcSession& session) {
    uno::Reference<container::XEnumerationAccess> components(session.desktop()->getComponents(),
                                                             uno::UNO_QUERY_THROW);
    auto all = components->createEnumeration();
    uno::Reference<frame::XModel> found;
    while (all->hasMoreElements()) {
        uno::Reference<sheet::XSpreadsheetDocument> document(all->nextElement(), uno::UNO_QUERY);
        if (document.is() && !found.is())
            found.set(document, uno::UNO_QUERY);
        else if (document.is())
            return {};
    }
    return found;
}

} // namespace

void TestCalcLifetime::aVisibleRunOutlivesItsClientWithTheWorkbookShownModifiedAndUnsaved_data() {
    QTest::addColumn<QStringList>("how");
    QTest::newRow("the client lets go of the instance and exits") << QStringList();
    // The row's list goes in front of the client's other arguments.
    QTest::newRow("the client ends at once, letting go of nothing") << QStringList{"--end-at-once"};
}

void TestCalcLifetime::aVisibleRunOutlivesItsClientWithTheWorkbookShownModifiedAndUnsaved() {
    QFETCH(QStringList, how);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QFAIL("needs an X server: run the tests under xvfb-run");
    const QString pictures = m_dir->filePath("pictures");
    QDir().mkpath(pictures);
    QProcess client;
    // The client gets the optional flag, the state directory and two pictures of different sizes.
    client.start(CALC_RUN_CLIENT,
                 how + QStringList{m_state, writePicture(pictures, "a.png", 64, 48, 3780),
                                   writePicture(pictures, "b.png", 32, 80, 0)});
    // The client's output pipe closes when the client ends, not when the instance does.
    QVERIFY(client.waitForFinished(120000));
    QVERIFY2(client.exitCode() == 0, client.readAllStandardError());
    // The client prints the pipe name of the instance it left running.
    const QString pipe = QString::fromLocal8Bit(client.readAllStandardOutput()).trimmed();
    QVERIFY(!pipe.isEmpty());

    // Everything read over UNO is let go, listeners before connections, before the end.
    {
        // Everything attached in this block is released at its closing brace, before the instance
        // is checked below.
        auto attached = CalcApplicationProvider(m_state).attach();
        QCOMPARE(attached->name(), QString("LibreOffice"));
        auto session = CalcSession::attach(pipe);
        auto model = onlySpreadsheet(*session);
        QVERIFY(model.is());
        QVERIFY(uno::Reference<util::XModifiable>(model, uno::UNO_QUERY_THROW)->isModified());
        // An empty URL means the workbook was never saved to a file.
        QVERIFY(model->getURL().isEmpty());
        CalcDocument document(model);
        const auto boxes = graphicShapes(document.view->getActiveSheet());
        QCOMPARE(boxes.size(), size_t(2));
        // The second picture starts exactly where the first one ends, directly below it.
        QCOMPARE(boxes[1].y, boxes[0].y + boxes[0].height);

        auto frame = model->getCurrentController()->getFrame();
        uno::Reference<awt::XWindow2> window(frame->getContainerWindow(), uno::UNO_QUERY_THROW);
        QVERIFY(window->isVisible());
        const QStringList ui = uiElements(frame);
        QVERIFY2(ui.contains("private:resource/menubar/menubar"), qPrintable(ui.join(' ')));
        QVERIFY2(ui.contains("private:resource/toolbar/standardbar"), qPrintable(ui.join(' ')));

        // Calc tells the ended client's listeners of a sheet switch; that must not harm the
        // instance.
        auto sheets = document.spreadsheet->getSheets();
        sheets->insertNewByName("Another", 0);
        document.view->setActiveSheet(uno::Reference<sheet::XSpreadsheet>(
            sheets->getByName("Another"), uno::UNO_QUERY_THROW));
        document.view->setActiveSheet(
            uno::Reference<sheet::XSpreadsheet>(sheets->getByName("Sheet1"), uno::UNO_QUERY_THROW));
        QCOMPARE(sheetNamesInOrder(document), QStringList({"Another", "Sheet1"}));
    }
    // Releasing the attached references does not end the instance, so the test ends it itself.
    QVERIFY(instanceAnswers(pipe));
    if (!endInstance(pipe))
        qWarning("soffice did not end after terminate; its processes were killed");
    QVERIFY(!instanceAnswers(pipe));
}

// A recorded pipe with a profile directory but no running instance: attach finds nothing that
// answers and throws, and it removes both the record entry and the directory.
void TestCalcLifetime::attachingForgetsInstancesThatNoLongerAnswer() {
    CalcApplicationProvider provider(m_state);
    InstanceRecord record(provider.recordFile());
    record.add("tamblor-calc-ended-long-ago");
    QDir().mkpath(m_state + "/tamblor-calc-ended-long-ago/user");
    QVERIFY_THROWS_EXCEPTION(AutomationError, provider.attach());
    QVERIFY(record.names().isEmpty());
    QVERIFY(profileDirs().isEmpty());
}

QTEST_GUILESS_MAIN(TestCalcLifetime)
#include "tst_calclifetime.moc"
