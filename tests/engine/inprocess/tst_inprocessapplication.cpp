// The spreadsheet interface over the built-in application's model in the same process.
#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/sheets/SavedWorkbook.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;
using engine::AutomationError;

class TestInProcessApplication : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aNewInstanceHasNoWorkbookUntilOneIsAdded();
    void aNewWorkbookHasOneSheetAndIsActive();
    void picturesAreNumberedInInsertionOrderAtTheActiveCell();
    void theSelectionIsTheLastSelectedPicture();
    void aPicturesSizeTurnAndFlipsAreSetThroughTheInterface();
    void movingASelectionThatIsNoPictureIsRefused();
    void sheetsAreCountedAndDeletedInWorkbookOrder();
    void openingAFileThatIsNoWorkbookIsRefused();
    void anOpenedWorkbookKeepsItsSheetsAndPictures();
    void onlyVisibleOrHeldInstancesAreFoundByAttach();

private:
    QString picture(const QString& name, QSize pixels);

    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<sheets::XlsxStorage> m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_provider;
};

void TestInProcessApplication::init() {
    m_files = std::make_unique<QTemporaryDir>();
    m_storage = std::make_unique<sheets::XlsxStorage>();
    m_provider = std::make_unique<engine::inprocess::InProcessApplicationProvider>(*m_storage);
}

void TestInProcessApplication::cleanup() {
    m_provider.reset();
    m_storage.reset();
    m_files.reset();
}

// A JPEG at 72 dpi: its size in points equals its size in pixels.
QString TestInProcessApplication::picture(const QString& name, QSize pixels) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    const QString path = m_files->filePath(name);
    if (!image.save(path, "JPEG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestInProcessApplication::aNewInstanceHasNoWorkbookUntilOneIsAdded() {
    auto app = m_provider->create();
    QCOMPARE(app->name(), QStringLiteral("Tamblor Sheets"));
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->activeWorkbook());
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->sheets());
}

void TestInProcessApplication::aNewWorkbookHasOneSheetAndIsActive() {
    auto app = m_provider->create();
    app->workbooks()->add();
    QCOMPARE(app->sheets()->count(), 1);
    QCOMPARE(app->activeSheet()->name(), QStringLiteral("Sheet1"));
    QCOMPARE(app->activeWorkbook()->activeSheet()->name(), QStringLiteral("Sheet1"));
}

void TestInProcessApplication::picturesAreNumberedInInsertionOrderAtTheActiveCell() {
    auto app = m_provider->create();
    app->workbooks()->add();
    auto pictures = app->activeSheet()->pictures();
    pictures->insert(picture("wide.jpg", QSize(120, 30)));
    pictures->insert(picture("tall.jpg", QSize(20, 90)));
    QCOMPARE(pictures->count(), 2);
    QCOMPARE(pictures->item(1)->width(), 120.0);
    QCOMPARE(pictures->item(2)->height(), 90.0);
    QCOMPARE(pictures->item(2)->top(), 0.0);
    QCOMPARE(pictures->item(2)->left(), 0.0);
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(3));
}

void TestInProcessApplication::aPicturesSizeTurnAndFlipsAreSetThroughTheInterface() {
    auto app = m_provider->create();
    app->workbooks()->add();
    auto inserted = app->activeSheet()->pictures()->insert(picture("wide.jpg", QSize(120, 30)));
    auto picture = app->activeSheet()->pictures()->item(1);
    QVERIFY(picture->lockAspectRatio());
    picture->setRotation(-90);
    picture->flip(engine::FlipAxis::Horizontal);
    picture->setWidth(15); // shown 30 x 120 once turned; locked, the height halves too
    QCOMPARE(picture->rotation(), 270.0);
    QVERIFY(picture->horizontalFlip());
    QVERIFY(!picture->verticalFlip());
    QCOMPARE(picture->width(), 15.0);
    QCOMPARE(picture->height(), 60.0);
    picture->setLockAspectRatio(false);
    picture->setHeight(10);
    QCOMPARE(inserted->width(), 15.0);
    QCOMPARE(inserted->height(), 10.0);
    picture->setLeft(30);
    picture->setTop(45);
    QCOMPARE(inserted->left(), 30.0);
    QCOMPARE(inserted->top(), 45.0);
    picture->flip(engine::FlipAxis::Horizontal);
    QVERIFY(!inserted->horizontalFlip());
}

void TestInProcessApplication::theSelectionIsTheLastSelectedPicture() {
    auto app = m_provider->create();
    app->workbooks()->add();
    engine::InsertAndSelectPicture(*app, picture("a.jpg", QSize(50, 40)));
    engine::InsertAndSelectPicture(*app, picture("b.jpg", QSize(50, 40)));
    app->selection()->setTop(40);
    app->selection()->setLeft(50);
    auto pictures = app->activeSheet()->pictures();
    QCOMPARE(pictures->item(1)->top(), 0.0);
    QCOMPARE(pictures->item(2)->top(), 40.0);
    QCOMPARE(pictures->item(2)->left(), 50.0);
    engine::InsertPictureOnActiveSheet(*app, picture("c.jpg", QSize(10, 10)));
    app->selection()->setTop(7); // still the second picture: inserting selects nothing
    QCOMPARE(pictures->item(2)->top(), 7.0);
    QCOMPARE(pictures->item(3)->top(), 0.0);
}

void TestInProcessApplication::movingASelectionThatIsNoPictureIsRefused() {
    auto app = m_provider->create();
    app->workbooks()->add();
    app->activeSheet()->pictures()->insert(picture("a.jpg", QSize(5, 5)));
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->selection()->setTop(10));
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->selection()->setLeft(10));
}

void TestInProcessApplication::sheetsAreCountedAndDeletedInWorkbookOrder() {
    auto app = m_provider->create();
    app->workbooks()->add();
    auto sheets = app->activeWorkbook()->sheets();
    sheets->add();
    sheets->add();
    QCOMPARE(sheets->count(), 3);
    QCOMPARE(sheets->item(1)->name(), QStringLiteral("Sheet3"));
    QCOMPARE(sheets->item(3)->name(), QStringLiteral("Sheet1"));
    app->setDisplayAlerts(false);
    for (int i = sheets->count(); i > 1; --i)
        sheets->item(i)->remove();
    QCOMPARE(sheets->count(), 1);
    QCOMPARE(app->activeSheet()->name(), QStringLiteral("Sheet3"));
}

void TestInProcessApplication::openingAFileThatIsNoWorkbookIsRefused() {
    auto app = m_provider->create();
    const QString path = picture("not-a-workbook.xlsx", QSize(4, 4));
    QVERIFY_THROWS_EXCEPTION(AutomationError, engine::OpenWorkbookInNewExcel(*m_provider, path));
    QVERIFY_THROWS_EXCEPTION(AutomationError,
                             app->workbooks()->open(m_files->filePath("missing.xlsx")));
}

void TestInProcessApplication::anOpenedWorkbookKeepsItsSheetsAndPictures() {
    // A 72 px square picture at D5.
    const QString path = m_files->filePath("with picture.xlsx");
    saveWorkbookWithPicture(path, QStringLiteral("yellow.jpg"), {4, 3});
    auto app = engine::OpenWorkbookInNewExcel(*m_provider, path);
    QCOMPARE(app->sheets()->count(), 1);
    auto pictures = app->activeSheet()->pictures();
    QCOMPARE(pictures->count(), 1);
    QCOMPARE(pictures->item(1)->left(), 3 * 48.0);
    QCOMPARE(pictures->item(1)->top(), 4 * 15.0);
    QCOMPARE(pictures->item(1)->width(), 54.0);
    pictures->insert(picture("new.jpg", QSize(8, 8)));
    QCOMPARE(pictures->count(), 2);
}

void TestInProcessApplication::onlyVisibleOrHeldInstancesAreFoundByAttach() {
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_provider->attach());
    {
        auto hidden = m_provider->create();
        hidden->workbooks()->add();
        QCOMPARE(m_provider->attach()->sheets()->count(), 1);
    }
    QCOMPARE(m_provider->runningCount(), 0);
    QVERIFY(!engine::IsExcelRunning(*m_provider));
    m_provider->create()->setVisible(true);
    QCOMPARE(m_provider->runningCount(), 1);
    QVERIFY(engine::IsExcelRunning(*m_provider));
}

QTEST_MAIN(TestInProcessApplication)
#include "tst_inprocessapplication.moc"
