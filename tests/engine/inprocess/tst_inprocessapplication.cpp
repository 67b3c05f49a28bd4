// The spreadsheet interface over the built-in application's model in the same process.
#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/engine/UsedRangeTable.h"
#include "tests/sheets/SavedWorkbook.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;
using engine::AutomationError;

// QTest runs each private slot as one test function, calling init before it and cleanup after it,
// against an in-process application built over an XLSX storage.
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
    // The data rows come from usedrange::addRows and give the expected first row and row count of
    // the used range.
    void theUsedRangeSpansTheRowsThatHoldValues_data() { usedrange::addRows(); }
    void theUsedRangeSpansTheRowsThatHoldValues();
    void cellsHoldValuesAndSizes_data();
    void cellsHoldValuesAndSizes();
    void cellReferencesOutsideTheGridAreRefused_data();
    void cellReferencesOutsideTheGridAreRefused();
    void picturesMoveAndSizeWithTheirCellsWhenAskedTo();

private:
    // Writes a blue JPEG of the given pixel size into the temporary folder and returns its path. A
    // failed write ends the whole run through qFatal.
    QString picture(const QString& name, QSize pixels);

    // init rebuilds these three members for every test function, so each test starts with an empty
    // temporary folder, a new storage and a provider with no instances.
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<sheets::XlsxStorage> m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_provider;
};

void TestInProcessApplication::init() {
    m_files = std::make_unique<QTemporaryDir>();
    m_storage = std::make_unique<sheets::XlsxStorage>();
    // The provider is handed the storage by reference, so the storage has to be made first.
    m_provider = std::make_unique<engine::inprocess::InProcessApplicationProvider>(*m_storage);
}

void TestInProcessApplication::cleanup() {
    // Teardown runs in the reverse order of init: the provider, built from the storage, goes
    // before it, and the temporary folder goes last. Destroying the QTemporaryDir removes the
    // folder and the files written into it.
    m_provider.reset();
    m_storage.reset();
    m_files.reset();
}

// A JPEG at 72 dpi: its size in points equals its size in pixels.
QString TestInProcessApplication::picture(const QString& name, QSize pixels) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // 2835 dots per metre times 0.0254 metres per inch is about 72 dots per inch, so one pixel is
    // one seventy-second of an inch, which is one point.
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
    // Before a workbook is added, asking for the active workbook or for the sheets throws
    // AutomationError instead of returning something empty.
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->activeWorkbook());
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->sheets());
}

void TestInProcessApplication::aNewWorkbookHasOneSheetAndIsActive() {
    auto app = m_provider->create();
    app->workbooks()->add();
    QCOMPARE(app->sheets()->count(), 1);
    // The new sheet is reached the same way from the application and from its active workbook.
    QCOMPARE(app->activeSheet()->name(), QStringLiteral("Sheet1"));
    QCOMPARE(app->activeWorkbook()->activeSheet()->name(), QStringLiteral("Sheet1"));
}

void TestInProcessApplication::picturesAreNumberedInInsertionOrderAtTheActiveCell() {
    auto app = m_provider->create();
    app->workbooks()->add();
    auto pictures = app->activeSheet()->pictures();
    // Both pictures go in at the active cell, which in a new workbook is at 0, 0. Their sizes in
    // points equal their pixels because the helper writes them at 72 dpi.
    pictures->insert(picture("wide.jpg", QSize(120, 30)));
    pictures->insert(picture("tall.jpg", QSize(20, 90)));
    QCOMPARE(pictures->count(), 2);
    // Items are numbered from 1 in insertion order, and asking for item 3 of two pictures throws.
    QCOMPARE(pictures->item(1)->width(), 120.0);
    QCOMPARE(pictures->item(2)->height(), 90.0);
    QCOMPARE(pictures->item(2)->top(), 0.0);
    QCOMPARE(pictures->item(2)->left(), 0.0);
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(3));
}

void TestInProcessApplication::aPicturesSizeTurnAndFlipsAreSetThroughTheInterface() {
    auto app = m_provider->create();
    app->workbooks()->add();
    // inserted and picture are two handles on the same picture, so whatever is set through picture
    // later reads back through inserted.
    auto inserted = app->activeSheet()->pictures()->insert(picture("wide.jpg", QSize(120, 30)));
    auto picture = app->activeSheet()->pictures()->item(1);
    // The aspect ratio starts locked, and that lock is what makes setWidth change the height too.
    QVERIFY(picture->lockAspectRatio());
    picture->setRotation(-90);
    picture->flip(engine::FlipAxis::Horizontal);
    picture->setWidth(15); // shown 30 x 120 once turned; locked, the height halves too
    // The turn of -90 reads back as 270, the same turn counted the positive way.
    QCOMPARE(picture->rotation(), 270.0);
    QVERIFY(picture->horizontalFlip());
    QVERIFY(!picture->verticalFlip());
    QCOMPARE(picture->width(), 15.0);
    QCOMPARE(picture->height(), 60.0);
    // Once the lock is off, a new height leaves the width of 15 as it was.
    picture->setLockAspectRatio(false);
    picture->setHeight(10);
    QCOMPARE(inserted->width(), 15.0);
    QCOMPARE(inserted->height(), 10.0);
    picture->setLeft(30);
    picture->setTop(45);
    QCOMPARE(inserted->left(), 30.0);
    QCOMPARE(inserted->top(), 45.0);
    // A second horizontal flip undoes the first, so flip toggles the flag rather than setting it.
    picture->flip(engine::FlipAxis::Horizontal);
    QVERIFY(!inserted->horizontalFlip());
}

void TestInProcessApplication::theSelectionIsTheLastSelectedPicture() {
    auto app = m_provider->create();
    app->workbooks()->add();
    // InsertAndSelectPicture makes the new picture the selection. After two calls, setTop and
    // setLeft on the selection move only picture 2, b.jpg.
    engine::InsertAndSelectPicture(*app, picture("a.jpg", QSize(50, 40)));
    engine::InsertAndSelectPicture(*app, picture("b.jpg", QSize(50, 40)));
    app->selection()->setTop(40);
    app->selection()->setLeft(50);
    auto pictures = app->activeSheet()->pictures();
    // Picture 1 stays where it was inserted.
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
    // Inserting through the pictures collection selects nothing, so the selection is still not a
    // picture and moving it throws.
    app->activeSheet()->pictures()->insert(picture("a.jpg", QSize(5, 5)));
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->selection()->setTop(10));
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->selection()->setLeft(10));
}

void TestInProcessApplication::sheetsAreCountedAndDeletedInWorkbookOrder() {
    auto app = m_provider->create();
    app->workbooks()->add();
    auto sheets = app->activeWorkbook()->sheets();
    // Each added sheet goes to the front of the workbook, so after two adds the order is Sheet3,
    // Sheet2, Sheet1.
    sheets->add();
    sheets->add();
    QCOMPARE(sheets->count(), 3);
    QCOMPARE(sheets->item(1)->name(), QStringLiteral("Sheet3"));
    QCOMPARE(sheets->item(3)->name(), QStringLiteral("Sheet1"));
    app->setDisplayAlerts(false);
    // Deleting from the last index down keeps the indices still to visit valid. With three sheets,
    // i = 3 removes Sheet1, i = 2 removes Sheet2, and the loop stops before 1, leaving Sheet3.
    for (int i = sheets->count(); i > 1; --i)
        sheets->item(i)->remove();
    QCOMPARE(sheets->count(), 1);
    QCOMPARE(app->activeSheet()->name(), QStringLiteral("Sheet3"));
}

void TestInProcessApplication::openingAFileThatIsNoWorkbookIsRefused() {
    auto app = m_provider->create();
    // The helper writes a JPEG under an .xlsx name, so the file exists but holds no workbook.
    const QString path = picture("not-a-workbook.xlsx", QSize(4, 4));
    QVERIFY_THROWS_EXCEPTION(AutomationError, engine::OpenWorkbookInNewExcel(*m_provider, path));
    // missing.xlsx is never written into the fresh temporary folder, so opening it must throw as
    // well.
    QVERIFY_THROWS_EXCEPTION(AutomationError,
                             app->workbooks()->open(m_files->filePath("missing.xlsx")));
}

void TestInProcessApplication::anOpenedWorkbookKeepsItsSheetsAndPictures() {
    // A 72 px square picture at D5.
    const QString path = m_files->filePath("with picture.xlsx");
    // The cell is given zero-based as row 4, column 3, which is D5. Three 48-point columns lie to
    // its left and four 15-point rows lie above it, and the left and top checks below test exactly
    // that.
    saveWorkbookWithPicture(path, QStringLiteral("yellow.jpg"), {4, 3});
    auto app = engine::OpenWorkbookInNewExcel(*m_provider, path);
    QCOMPARE(app->sheets()->count(), 1);
    auto pictures = app->activeSheet()->pictures();
    QCOMPARE(pictures->count(), 1);
    QCOMPARE(pictures->item(1)->left(), 3 * 48.0);
    QCOMPARE(pictures->item(1)->top(), 4 * 15.0);
    QCOMPARE(pictures->item(1)->width(), 54.0);
    // A workbook read from a file still takes new pictures.
    pictures->insert(picture("new.jpg", QSize(8, 8)));
    QCOMPARE(pictures->count(), 2);
}

void TestInProcessApplication::theUsedRangeSpansTheRowsThatHoldValues() {
    QFETCH(int, row);
    QFETCH(int, rowCount);
    const QString path = m_files->filePath("values.xlsx");
    // writeWorkbook gets only the path, so every data row opens the same workbook and differs only
    // in the expected row and row count.
    usedrange::writeWorkbook(path);
    auto app = engine::OpenWorkbookInNewExcel(*m_provider, path);
    auto used = app->activeSheet()->usedRange();
    QCOMPARE(used->row(), row);
    QCOMPARE(used->rowCount(), rowCount);
}

void TestInProcessApplication::onlyVisibleOrHeldInstancesAreFoundByAttach() {
    // No instance has been created yet, so there is nothing to attach to.
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_provider->attach());
    {
        // This instance is never made visible. While this block holds it, attach still finds it
        // and sees its one new sheet.
        auto hidden = m_provider->create();
        hidden->workbooks()->add();
        QCOMPARE(m_provider->attach()->sheets()->count(), 1);
    }
    // Once the block has ended and nothing holds the hidden instance, it no longer counts as
    // running.
    QCOMPARE(m_provider->runningCount(), 0);
    QVERIFY(!engine::IsExcelRunning(*m_provider));
    // The returned handle is dropped at the end of this statement, yet the visible instance still
    // counts as running.
    m_provider->create()->setVisible(true);
    QCOMPARE(m_provider->runningCount(), 1);
    QVERIFY(engine::IsExcelRunning(*m_provider));
}

void TestInProcessApplication::cellsHoldValuesAndSizes_data() {
    // Each row gives a value to write and what reading the cell back must give. An empty text and
    // no value both read back as an empty cell.
    QTest::addColumn<engine::CellValue>("value");
    QTest::addColumn<engine::CellValue>("readBack");
    QTest::newRow("a text stays a text, leading zeros and all")
        << engine::CellValue(QStringLiteral("00123")) << engine::CellValue(QStringLiteral("00123"));
    QTest::newRow("a number stays a number") << engine::CellValue(2.5) << engine::CellValue(2.5);
    QTest::newRow("nothing empties the cell") << engine::CellValue() << engine::CellValue();
    QTest::newRow("an empty text empties the cell")
        << engine::CellValue(QString()) << engine::CellValue();
}

void TestInProcessApplication::cellsHoldValuesAndSizes() {
    QFETCH(engine::CellValue, value);
    QFETCH(engine::CellValue, readBack);
    auto app = m_provider->create();
    app->workbooks()->add();
    auto sheet = app->activeSheet();
    // C4 first gets a text, so writing an empty value must actually clear something.
    sheet->range(QStringLiteral("C4"))->setValue(QStringLiteral("before"));
    sheet->range(QStringLiteral("C4"))->setValue(value);
    // Range("C4") and Cells(4, 3) are the same cell.
    QCOMPARE(sheet->cells(4, 3)->value(), readBack);

    // The absolute reference $C$4 names the same cell as C4.
    auto cell = sheet->range(QStringLiteral("$C$4"));
    cell->setRowHeight(60);
    cell->setColumnWidth(90);
    // Row 2's height is set through one of its cells, and the whole row changes, which pushes C4
    // down.
    sheet->cells(2, 1)->setRowHeight(30);
    QCOMPARE(cell->rowHeight(), 60.0);
    QCOMPARE(cell->columnWidth(), 90.0);
    QCOMPARE(cell->height(), 60.0);
    QCOMPARE(cell->width(), 90.0);
    // Rows 1 and 3 keep 15 points, row 2 has 30; columns A and B keep 48.
    QCOMPARE(cell->top(), 60.0);
    QCOMPARE(cell->left(), 96.0);
    // D5 lies below row 4, now 60 high, and right of column C, now 90 wide. That gives a top of 60
    // + 60 = 120 and a left of 96 + 90 = 186.
    QCOMPARE(sheet->range(QStringLiteral("D5"))->top(), 120.0);
    QCOMPARE(sheet->range(QStringLiteral("D5"))->left(), 186.0);
}

void TestInProcessApplication::cellReferencesOutsideTheGridAreRefused_data() {
    // Each row gives a reference for range and a row and column for cells. The two block rows
    // carry 1 and 1, which are inside the grid, so only their reference is expected to fail.
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // A block is read whole ("A1:B2"); one with a corner beyond the grid is none.
    QTest::newRow("a block reaching beyond XFD") << QStringLiteral("A1:XFE2") << 1 << 1;
    QTest::newRow("a block without its second corner") << QStringLiteral("A1:") << 1 << 1;
    QTest::newRow("a column beyond XFD") << QStringLiteral("XFE1") << 1 << 16385;
    QTest::newRow("row 0") << QStringLiteral("A0") << 0 << 1;
    QTest::newRow("a row beyond the last") << QStringLiteral("A1048577") << 1048577 << 1;
}

void TestInProcessApplication::cellReferencesOutsideTheGridAreRefused() {
    QFETCH(QString, reference);
    QFETCH(int, row);
    QFETCH(int, column);
    auto app = m_provider->create();
    app->workbooks()->add();
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->activeSheet()->range(reference));
    // The grid runs to row 1048576 and column 16384 (XFD). cells is expected to throw only when
    // the numbers leave it, so A1 with 1 and 1 is not checked here.
    if (row < 1 || row > 1048576 || column > 16384)
        QVERIFY_THROWS_EXCEPTION(AutomationError, app->activeSheet()->cells(row, column));
}

void TestInProcessApplication::picturesMoveAndSizeWithTheirCellsWhenAskedTo() {
    auto app = m_provider->create();
    app->workbooks()->add();
    auto sheet = app->activeSheet();
    auto first = sheet->pictures()->insert(picture("a.jpg", QSize(60, 40)));
    auto second = sheet->pictures()->insert(picture("b.jpg", QSize(60, 40)));
    // A picture inserted this way starts with the Move placement.
    QCOMPARE(first->placement(), engine::Placement::Move);
    first->setPlacement(engine::Placement::MoveAndSize);
    // Moving to B3 uses the cell's own top and left. Two 15-point rows above and one 48-point
    // column to the left give 30 and 48.
    first->setTop(sheet->range(QStringLiteral("B3"))->top());
    first->setLeft(sheet->range(QStringLiteral("B3"))->left());
    QCOMPARE(first->placement(), engine::Placement::MoveAndSize);
    QCOMPARE(first->top(), 30.0);
    QCOMPARE(first->left(), 48.0);
    auto link = sheet->range(QStringLiteral("C3"));
    // The hyperlink's display text becomes the cell's value.
    sheet->hyperlinks()->add(*link, QStringLiteral("file:///pictures/a.jpg"),
                             QStringLiteral("a.jpg"));
    QCOMPARE(link->value(), engine::CellValue(QStringLiteral("a.jpg")));

    const QString path = m_files->filePath(QStringLiteral("anchored.xlsx"));
    // saveAs writes the XLSX package, whose parts are then read back as zip entries.
    app->activeWorkbook()->saveAs(path);
    const QByteArray drawing =
        zipEntries(path).value(QStringLiteral("xl/drawings/drawing1.xml")).bytes;
    // In SpreadsheetML a twoCell anchor moves and sizes with its cells and a oneCell anchor only
    // moves. The first picture, set to MoveAndSize, must therefore be written as twoCell before
    // the second, left at Move, is written as oneCell. The part's text is printed on failure.
    QVERIFY2(drawing.indexOf("editAs=\"twoCell\"") >= 0 &&
                 drawing.indexOf("editAs=\"oneCell\"") > drawing.indexOf("editAs=\"twoCell\""),
             drawing.constData());
    const QByteArray sheetPart =
        zipEntries(path).value(QStringLiteral("xl/worksheets/sheet1.xml")).bytes;
    // The hyperlink must be stored against C3 in the worksheet part.
    QVERIFY2(sheetPart.contains("<hyperlink ref=\"C3\""), sheetPart.constData());
    // second is needed only to put a oneCell picture into the drawing.
    Q_UNUSED(second);
}

QTEST_MAIN(TestInProcessApplication)
#include "tst_inprocessapplication.moc"
