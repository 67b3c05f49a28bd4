/*
 * Tests ForwardingApplication, which wraps a spreadsheet application, hands out wrapped objects
 * and lets a ForwardingHooks object replace the Pictures collections it passes on. CountingHooks
 * puts a CountingPictures around every such collection; it counts insertions and then forwards
 * them to the inner collection. init builds a fresh in-process application, hooks object and
 * wrapper for each test. The tests then work only through the wrapper and check both the counter
 * and the state of the inner application.
 */
#include "engine/ForwardingApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/TestData.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace tamblor::engine;

namespace {

// Counts the pictures inserted through the wrapper, and passes them on.
class CountingPictures final : public ForwardingPictures {
public:
    // Keeps a reference to the counter inside CountingHooks, so that hooks object must outlive
    // every CountingPictures it makes.
    CountingPictures(std::shared_ptr<Pictures> inner, int& inserted)
        : ForwardingPictures(std::move(inner)), m_inserted(inserted) {}
    // Counts before forwarding, so an insertion the inner collection rejects still adds one.
    std::shared_ptr<Picture> insert(const QString& path) override {
        ++m_inserted;
        return m_inner->insert(path);
    }

private:
    int& m_inserted;
};

class CountingHooks final : public ForwardingHooks {
public:
    int inserted = 0;
    // Each Pictures collection the wrapper hands out passes through here, whichever object it came
    // from, and shares the one counter.
    std::shared_ptr<Pictures> pictures(std::shared_ptr<Pictures> inner) override {
        return std::make_shared<CountingPictures>(std::move(inner), inserted);
    }
};

using Route = std::function<std::shared_ptr<Sheet>(SpreadsheetApplication&)>;

} // namespace
Q_DECLARE_METATYPE(Route)

// The forwarding application runs over the built-in application linked in, so every forwarded
// call is carried out for real.
class TestForwardingApplication : public QObject {
    Q_OBJECT

    tamblor::sheets::XlsxStorage m_storage;
    std::unique_ptr<inprocess::InProcessApplicationProvider> m_provider;
    // The application that every forwarded call finally reaches; tests read it directly to see the
    // effect of calls made through the wrapper.
    std::shared_ptr<SpreadsheetApplication> m_inner;
    std::shared_ptr<CountingHooks> m_hooks;
    // Built over m_inner with m_hooks, so calls on it reach the inner application and its Pictures
    // pass through the hooks.
    std::shared_ptr<ForwardingApplication> m_app;

private slots:
    void init() {
        m_provider = std::make_unique<inprocess::InProcessApplicationProvider>(m_storage);
        m_inner = m_provider->create();
        m_hooks = std::make_shared<CountingHooks>();
        m_app = std::make_shared<ForwardingApplication>(m_inner, m_hooks);
    }

    void everyRouteToASheetReachesTheHook_data() {
        QTest::addColumn<Route>("route");
        QTest::newRow("the application's active sheet")
            << Route([](SpreadsheetApplication& app) { return app.activeSheet(); });
        QTest::newRow("the application's sheets by number")
            << Route([](SpreadsheetApplication& app) { return app.sheets()->item(1); });
        QTest::newRow("a sheet the application's sheets add")
            << Route([](SpreadsheetApplication& app) { return app.sheets()->add(); });
        QTest::newRow("the active workbook's active sheet") << Route(
            [](SpreadsheetApplication& app) { return app.activeWorkbook()->activeSheet(); });
        QTest::newRow("the active workbook's sheets by number") << Route(
            [](SpreadsheetApplication& app) { return app.activeWorkbook()->sheets()->item(1); });
        QTest::newRow("the active sheet of a workbook added through the workbooks") << Route(
            [](SpreadsheetApplication& app) { return app.workbooks()->add()->activeSheet(); });
    }
    void everyRouteToASheetReachesTheHook() {
        QFETCH(Route, route);
        // One workbook is added first so that every route has an active sheet to reach; the last
        // route then adds a second workbook of its own.
        m_app->workbooks()->add();
        const std::shared_ptr<Sheet> sheet = route(*m_app);
        QVERIFY(sheet);
        sheet->pictures()->insert(testDataPath(QStringLiteral("images/red.png")));
        // Exactly one counted insertion shows that the Pictures reached through the route went
        // through the hook once.
        QCOMPARE(m_hooks->inserted, 1);
        // Carried out in the inner application, on the sheet the route named.
        QCOMPARE(sheet->pictures()->count(), 1);
        // In every row, the sheet the route returned is also the inner application's active sheet,
        // including a sheet that was just added.
        QCOMPARE(m_inner->activeSheet()->name(), sheet->name());
        QCOMPARE(m_inner->activeSheet()->pictures()->count(), 1);
    }

    void membersWithoutAHookGoThroughUnchanged() {
        QCOMPARE(m_app->name(), m_inner->name());
        m_app->workbooks()->add();
        const std::shared_ptr<Sheet> sheet = m_app->activeSheet();
        sheet->setName(QStringLiteral("Photos"));
        QCOMPARE(m_inner->activeSheet()->name(), QStringLiteral("Photos"));
        sheet->cells(2, 3)->setValue(QStringLiteral("caption"));
        QCOMPARE(std::get<QString>(m_inner->activeSheet()->range(QStringLiteral("C2"))->value()),
                 QStringLiteral("caption"));
        // Only C2 holds a value, so the used range starts at row 2.
        QCOMPARE(sheet->usedRange()->row(), 2);
        m_app->sheets()->add();
        // The new workbook's own sheet plus the one added through the wrapper.
        QCOMPARE(m_inner->sheets()->count(), 2);
        QDir dir = QDir(m_folder.path());
        const QString path = dir.filePath(QStringLiteral("saved.xlsx"));
        m_app->activeWorkbook()->saveAs(path);
        QVERIFY(QFileInfo(path).isFile());
    }

private:
    // A single temporary folder for the whole test object, not renewed for each test like the
    // fields set in init.
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestForwardingApplication)
#include "tst_forwardingapplication.moc"
