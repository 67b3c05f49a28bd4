/*
 * Runs the LibreOffice Calc automation through Qt Test cases, using one Calc instance that every
 * case shares, with each case working in a fresh workbook. Most cases drive the interface (sheets,
 * pictures, selection, cells) and then read the result straight from the Calc document through
 * activeDocument(). That lets a test check Calc's own shapes and sheet order, in hundredths of a
 * millimetre, against what the interface reports in points. Several cases run the same steps on
 * the in-process application and require both to agree within the rounding Calc brings in. Helpers
 * in the anonymous namespace replay the insert run's steps and build minimal xlsx packages for
 * opening.
 */
#include "engine/Excel1.h"
#include "engine/calc/CalcApplicationProvider.h"
#include "engine/calc/CalcUnits.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/LayoutRun.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/OrientedPicture.h"
#include "tests/engine/UsedRangeTable.h"
#include "tests/engine/calc/CalcTestSupport.h"
#include "tests/sheets/SavedWorkbook.h"
#include "tests/sheets/package/CompoundFileBytes.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

using namespace tamblor::engine;
using namespace tamblor::engine::calc;
using namespace calctest;
using namespace compoundtest;

namespace {

// How a run arranges its pictures: side by side, stacked downwards, all left at the insert
// position, or each on a sheet of its own. The last case is handled only by sheetPerFileRun, never
// by oneSheetRun.
enum class Layout { RightOfEachOther, BelowEachOther, OnTopOfEachOther, SheetPerFile };

// A picture file written for the tests, together with the pixel size and resolution it was written
// with, so that expected sizes can be worked out from them.
struct TestPicture {
    QString path;
    int width;
    int height;
    // Pixels per metre as stored in the file; zero means the file carries no resolution.
    int dotsPerMetre;
};

// The steps of a one-sheet run, as the insert run takes them.
void oneSheetRun(SpreadsheetApplication& app, const std::vector<TestPicture>& pictures,
                 Layout layout) {
    // Each picture is inserted and selected first, because the placement below moves it through
    // the application's selection rather than through the returned picture.
    for (const auto& p : pictures) {
        app.activeWorkbook()->activeSheet()->pictures()->insert(p.path)->select();
        // On-top layout leaves each picture where insertion put it, so every picture shares the
        // same corner.
        if (layout == Layout::OnTopOfEachOther)
            continue;
        auto onSheet = app.activeSheet()->pictures();
        const int count = onSheet->count();
        // The count already includes the picture just inserted, so item(count - 1) is the one
        // before it, in 1-based numbering. With count 1 there is no earlier picture and the new
        // one goes to 0. If the sheet already held a picture, the first inserted picture lines up
        // against that one.
        auto previous = count > 1 ? onSheet->item(count - 1) : nullptr;
        // Example for below-each-other: a previous picture with top 10 and height 22.5 puts the
        // new one's top at 32.5.
        if (layout == Layout::BelowEachOther)
            app.selection()->setTop(previous ? previous->top() + previous->height() : 0);
        else
            app.selection()->setLeft(previous ? previous->left() + previous->width() : 0);
    }
}

// The steps of a one-sheet-per-file run, as the insert run takes them.
void sheetPerFileRun(SpreadsheetApplication& app, const std::vector<TestPicture>& pictures) {
    // An added sheet goes before the active one and becomes active, so the sheets end up in
    // reverse file order. A sheet is added only between pictures, which leaves no empty sheet at
    // the end.
    for (size_t i = 0; i < pictures.size(); ++i) {
        InsertPictureOnActiveSheet(app, pictures[i].path);
        // Dots are taken out of the file name before MakeSheetName shapes it into a sheet name.
        app.activeSheet()->setName(
            MakeSheetName(QFileInfo(pictures[i].path).fileName().remove(QLatin1Char('.'))));
        if (i + 1 != pictures.size())
            app.activeWorkbook()->sheets()->add();
    }
}

// A picture's sheet and box in points as the interface reports them, used to compare two
// applications entry by entry.
struct PlacedPicture {
    QString sheet;
    double left, top, width, height;
};

// Every picture of the active workbook as the interface reads it, sheet by sheet.
std::vector<PlacedPicture> placedPictures(SpreadsheetApplication& app) {
    // Sheets and pictures are walked in 1-based interface order, so both applications give the
    // same sequence only if they number sheets and pictures alike.
    std::vector<PlacedPicture> placed;
    auto sheets = app.sheets();
    for (int s = 1; s <= sheets->count(); ++s) {
        auto sheet = sheets->item(s);
        auto pictures = sheet->pictures();
        for (int p = 1; p <= pictures->count(); ++p) {
            auto picture = pictures->item(p);
            placed.push_back({sheet->name(), picture->left(), picture->top(), picture->width(),
                              picture->height()});
        }
    }
    return placed;
}

// A workbook of two sheets, "First" and "Second", the second active with the given view.
QByteArray twoSheetWorkbook(const QString& secondSheetView) {
    // These namespace strings are repeated across several parts, so they are held once and joined
    // in.
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray package = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QByteArray sheetType = rels + "/worksheet";
    // Each worksheet holds only a sheetViews element and an empty sheetData; the view passed in
    // decides the selection and panes.
    auto sheet = [&](const QByteArray& view) {
        return "<worksheet xmlns=\"" + main + "\"><sheetViews>" + view +
               "</sheetViews><sheetData/></worksheet>";
    };
    // Both worksheets need a content-type override, or the package would not mark them as
    // worksheets.
    const QByteArray overrideSheet =
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"";
    // The package has the least it needs to open: content types, the package relationship to the
    // workbook, the workbook with two sheets, its relationships to them, and the two worksheet
    // parts. activeTab 1 makes the second sheet, "Second", active on opening.
    return zipOf({
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" " +
             overrideSheet +
             "/>"
             "<Override PartName=\"/xl/worksheets/sheet2.xml\" " +
             overrideSheet + "/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + package +
                            "\"><Relationship Id=\"rId1\" Type=\"" + rels +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rels +
                                "\"><bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
                                "<sheet name=\"First\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "<sheet name=\"Second\" sheetId=\"2\" r:id=\"rId2\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"rId1\" Type=\"" + sheetType +
             "\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + sheetType +
             "\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet("<sheetView workbookViewId=\"0\"/>")},
        {"xl/worksheets/sheet2.xml", sheet(secondSheetView.toUtf8())},
    });
}

} // namespace

// Qt Test runs the slots below in declaration order, calling init before each one. A slot with a
// _data partner runs once for every row that partner adds.
class TestCalcApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void aNewWorkbookHasOneUnmodifiedSheetNamedSheet1();
    void theNameIsTheProductNameLibreOfficeReports();
    void oneSheetRunPlacesThePictures_data();
    void oneSheetRunPlacesThePictures();
    void oneSheetPerFileRunNamesAndOrdersTheSheets();
    void runsPlaceAsTheInProcessApplicationDoes_data();
    void runsPlaceAsTheInProcessApplicationDoes();
    void picturesGoToTheCursorCellAndAreAnchoredThere();
    void picturesGoToTheActiveCellAnOpenedWorkbookStored_data();
    void picturesGoToTheActiveCellAnOpenedWorkbookStored();
    void theActiveSheetFollowsASwitchMadeInCalc();
    void everyChangeMarksTheWorkbookModified_data();
    void everyChangeMarksTheWorkbookModified();
    void refusedSheetNamesRaiseAndKeepTheOldName_data();
    void refusedSheetNamesRaiseAndKeepTheOldName();
    void renamingASheetToItsOwnNameInOtherCaseIsAccepted();
    void aFileThatIsNotAPictureRaisesAndLeavesNoShape();
    void pictureNumbersOutsideTheSheetRaise();
    void picturesCountOnlyGraphicsAndFollowChangesMadeInCalc();
    void movingASelectionThatIsNoPictureRaises();
    void addedSheetsGoBeforeTheActiveSheetAndBecomeActive();
    void anActivatedWorkbookIsTheActiveOneAgain();
    void deletingSheetsKeepsAtLeastOne();
    void anOpenedWorkbookReceivesPicturesAfterItsOwn();
    void aWorkbookClosedInCalcRaisesButTheInstanceGoesOn();
    void aLockLeftByAnEndedInstanceOfThisProgramDoesNotRefuseTheWorkbook();
    void openingWhatIsNoWorkbookRaises_data();
    void openingWhatIsNoWorkbookRaises();
    // The rows come from usedrange::addRows, and the same helper writes the workbook that each row
    // opens.
    void theUsedRangeSpansTheRowsThatHoldValues_data() { usedrange::addRows(); }
    void theUsedRangeSpansTheRowsThatHoldValues();
    void cellsAndPlacementsAgreeWithTheBuiltInApplication();
    void layoutsOfSizedPicturesAgreeWithTheBuiltInApplication_data();
    void layoutsOfSizedPicturesAgreeWithTheBuiltInApplication();

private:
    // The active Calc document as the session holds it, giving direct access to its sheets, view,
    // modified flag and shapes.
    std::shared_ptr<CalcDocument> activeDocument();
    // Holds the provider's state directory, the test pictures and every workbook the cases write.
    // It is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<CalcApplicationProvider> m_provider;
    // The one Calc instance that every case uses, created in initTestCase and released in
    // cleanupTestCase.
    std::shared_ptr<SpreadsheetApplication> m_app;
    // The four pictures every case inserts, in a fixed order that several cases rely on by index.
    std::vector<TestPicture> m_pictures;
};

// With Calc missing every case would fail in confusing ways, so the whole run stops here with a
// plain message.
void TestCalcApplication::initTestCase() {
    if (!calcInstalled())
        QFAIL("LibreOffice is not installed (tools/debian-packages.txt installs it)");
    // The provider keeps its state in the temporary directory, so nothing is left behind after the
    // run.
    m_provider = std::make_unique<CalcApplicationProvider>(m_dir.filePath("state"));
    // One instance for every case: each case works in a workbook of its own.
    m_app = m_provider->create();
    // An AutomationError raised here becomes a test failure with its description, instead of an
    // exception leaving the test runner.
    try {
        m_app->setDisplayAlerts(false);
    } catch (const AutomationError& e) {
        QFAIL(qPrintable(e.description()));
    }
    // The four pictures cover two resolutions, a file with no resolution, and a name with a space,
    // brackets and a dot. The last is named so that sheet naming has characters to drop; it turns
    // into "old at72png".
    const QString folder = m_dir.filePath("pictures");
    QDir().mkpath(folder);
    m_pictures = {
        {writePicture(folder, "at96.png", 40, 30, 3780), 40, 30, 3780},
        {writePicture(folder, "at300.png", 120, 60, 11811), 120, 60, 11811},
        {writePicture(folder, "no.resolution.png", 20, 50, 0), 20, 50, 0},
        {writePicture(folder, "[old] at72.png", 36, 72, 2835), 36, 72, 2835},
    };
}

// Each case starts in a new, active workbook and never sees sheets or pictures left by the case
// before it.
void TestCalcApplication::init() {
    m_app->workbooks()->add();
}

// Drops the test's hold on the shared instance before the temporary directory goes away.
void TestCalcApplication::cleanupTestCase() {
    m_app.reset();
}

// Read each time rather than cached, because cases that open, add or close workbooks change which
// document is active.
std::shared_ptr<CalcDocument> TestCalcApplication::activeDocument() {
    return calcOf(*m_app).session()->activeDocument();
}

void TestCalcApplication::aNewWorkbookHasOneUnmodifiedSheetNamedSheet1() {
    QCOMPARE(m_app->sheets()->count(), 1);
    QCOMPARE(m_app->activeSheet()->name(), QString("Sheet1"));
    // The sheet order Calc itself holds must agree with what the interface reports.
    QCOMPARE(sheetNamesInOrder(*activeDocument()), QStringList{"Sheet1"});
    // A new workbook must not count as modified, or every later modified check would pass
    // trivially.
    QVERIFY(!activeDocument()->modifiable->isModified());
}

void TestCalcApplication::theNameIsTheProductNameLibreOfficeReports() {
    QCOMPARE(m_app->name(), QString("LibreOffice"));
    // The provider's name has to match the name the instance reports.
    QCOMPARE(m_provider->applicationName(), m_app->name());
}

void TestCalcApplication::oneSheetRunPlacesThePictures_data() {
    QTest::addColumn<Layout>("layout");
    QTest::newRow("pictures to the right of each other touch side by side in row 1")
        << Layout::RightOfEachOther;
    QTest::newRow("pictures below each other touch one under the other in column A")
        << Layout::BelowEachOther;
    QTest::newRow("pictures on top of each other all stay at A1") << Layout::OnTopOfEachOther;
}

// Positions are compared exactly in hundredths of a millimetre, while sizes may differ by one from
// expectedHmm. This works because each position is the sum of the sizes actually stored before it,
// not of the expected ones.
void TestCalcApplication::oneSheetRunPlacesThePictures() {
    QFETCH(Layout, layout);
    oneSheetRun(*m_app, m_pictures, layout);

    const auto boxes = graphicShapes(sheetNamed(*activeDocument(), "Sheet1"));
    QCOMPARE(boxes.size(), m_pictures.size());
    int x = 0;
    int y = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto& p = m_pictures[i];
        QVERIFY2(std::abs(boxes[i].width - expectedHmm(p.width, p.dotsPerMetre)) <= 1,
                 qPrintable(p.path));
        QVERIFY2(std::abs(boxes[i].height - expectedHmm(p.height, p.dotsPerMetre)) <= 1,
                 qPrintable(p.path));
        QCOMPARE(boxes[i].x, x);
        QCOMPARE(boxes[i].y, y);
        // Example for right-of-each-other: widths of 1058 and 1016 put the pictures at x 0, 1058
        // and 2074.
        if (layout == Layout::RightOfEachOther)
            x += boxes[i].width;
        if (layout == Layout::BelowEachOther)
            y += boxes[i].height;
    }
    // The interface reads the same boxes in points.
    auto pictures = m_app->activeSheet()->pictures();
    QCOMPARE(pictures->count(), int(boxes.size()));
    // Turning points back into hundredths has to give Calc's stored values exactly, so the
    // conversion must not drift by a hundredth.
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto picture = pictures->item(int(i) + 1);
        QCOMPARE(pointsToHmm(picture->left()), boxes[i].x);
        QCOMPARE(pointsToHmm(picture->top()), boxes[i].y);
        QCOMPARE(pointsToHmm(picture->width()), boxes[i].width);
        QCOMPARE(pointsToHmm(picture->height()), boxes[i].height);
    }
}

// Sheets are added before the active one, so each new sheet name is prepended and the first file
// ends up last.
void TestCalcApplication::oneSheetPerFileRunNamesAndOrdersTheSheets() {
    QStringList expectedOrder;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const QString fileName = QFileInfo(m_pictures[i].path).fileName();
        m_app->activeSheet()->pictures()->insert(m_pictures[i].path);
        m_app->activeSheet()->setName(sheetNameOfFile(fileName));
        expectedOrder.prepend(sheetNameOfFile(fileName));
        if (i + 1 != m_pictures.size())
            m_app->activeWorkbook()->sheets()->add();
    }
    // The literal list pins down how names come from file names: dots and brackets are dropped and
    // the space is kept. The next comparison checks the order built in the loop.
    QCOMPARE(sheetNamesInOrder(*activeDocument()),
             QStringList({"old at72png", "noresolutionpng", "at300png", "at96png"}));
    QCOMPARE(sheetNamesInOrder(*activeDocument()), expectedOrder);
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const auto& p = m_pictures[i];
        // Picture i sits on the sheet counted from the end. For example, i = 0 (at96.png) is on
        // the last sheet, "at96png".
        const auto boxes = graphicShapes(
            sheetNamed(*activeDocument(), expectedOrder[expectedOrder.size() - 1 - i]));
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].x, 0);
        QCOMPARE(boxes[0].y, 0);
        QVERIFY(std::abs(boxes[0].width - expectedHmm(p.width, p.dotsPerMetre)) <= 1);
        QVERIFY(std::abs(boxes[0].height - expectedHmm(p.height, p.dotsPerMetre)) <= 1);
    }
}

void TestCalcApplication::runsPlaceAsTheInProcessApplicationDoes_data() {
    QTest::addColumn<Layout>("layout");
    QTest::newRow("to the right of each other gives the same boxes") << Layout::RightOfEachOther;
    QTest::newRow("below each other gives the same boxes") << Layout::BelowEachOther;
    QTest::newRow("on top of each other gives the same boxes") << Layout::OnTopOfEachOther;
    QTest::newRow("one sheet per file gives the same sheets, names and boxes")
        << Layout::SheetPerFile;
}

// The in-process application starts with its own workbook, so both applications run the same steps
// from one empty sheet each.
void TestCalcApplication::runsPlaceAsTheInProcessApplicationDoes() {
    QFETCH(Layout, layout);
    tamblor::sheets::XlsxStorage storage;
    inprocess::InProcessApplicationProvider inProcessProvider(storage);
    auto inProcess = inProcessProvider.create();
    inProcess->setDisplayAlerts(false);
    inProcess->workbooks()->add();
    // The identical run goes to Calc first and then to the in-process application, and their
    // pictures are compared pairwise.
    for (SpreadsheetApplication* app : {m_app.get(), inProcess.get()}) {
        if (layout == Layout::SheetPerFile)
            sheetPerFileRun(*app, m_pictures);
        else
            oneSheetRun(*app, m_pictures, layout);
    }

    const auto calc = placedPictures(*m_app);
    const auto expected = placedPictures(*inProcess);
    QCOMPARE(calc.size(), m_pictures.size());
    QCOMPARE(calc.size(), expected.size());
    // Calc keeps hundredths of a millimetre; a position adds up the rounding of the sizes before.
    const double hundredth = 72.0 / 2540.0;
    for (size_t i = 0; i < calc.size(); ++i) {
        // Each earlier picture may add one hundredth of rounding to a position. For example, the
        // third picture (i = 2) may differ by 3 × 0.0283 ≈ 0.085 points, while sizes may differ by
        // only one hundredth.
        const double tolerance = hundredth * (i + 1);
        QCOMPARE(calc[i].sheet, expected[i].sheet);
        QVERIFY2(std::abs(calc[i].left - expected[i].left) <= tolerance, qPrintable(calc[i].sheet));
        QVERIFY2(std::abs(calc[i].top - expected[i].top) <= tolerance, qPrintable(calc[i].sheet));
        QVERIFY(std::abs(calc[i].width - expected[i].width) <= hundredth);
        QVERIFY(std::abs(calc[i].height - expected[i].height) <= hundredth);
    }
}

void TestCalcApplication::picturesGoToTheCursorCellAndAreAnchoredThere() {
    auto document = activeDocument();
    auto sheet = sheetNamed(*document, "Sheet1");
    // getCellByPosition takes a zero-based column and then a row, so (1, 2) is B3.
    auto cell = sheet->getCellByPosition(1, 2); // B3
    document->selector->select(uno::Any(cell));
    awt::Point corner;
    uno::Reference<beans::XPropertySet>(cell, uno::UNO_QUERY_THROW)
        ->getPropertyValue("Position") >>= corner;
    // B3 must lie away from the origin; otherwise a picture left at A1 would also pass.
    QVERIFY(corner.X > 0 && corner.Y > 0);
    // A selected picture hides the cursor from the selection; the next one still goes to B3.
    m_app->activeSheet()->pictures()->insert(m_pictures[0].path)->select();
    m_app->activeSheet()->pictures()->insert(m_pictures[1].path);

    const auto boxes = graphicShapes(sheet);
    QCOMPARE(boxes.size(), size_t(2));
    // Both pictures must land on B3's corner and be anchored to that cell, not to the page.
    for (const auto& box : boxes) {
        QCOMPARE(box.x, corner.X);
        QCOMPARE(box.y, corner.Y);
        QVERIFY(box.anchoredToCell);
    }
}

// Column and row are zero-based positions of the stored active cell: C5 is (2, 4) and A4 is (0,
// 3).
void TestCalcApplication::picturesGoToTheActiveCellAnOpenedWorkbookStored_data() {
    QTest::addColumn<QString>("sheetView"); // the active sheet's sheetView element
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("a single selected cell")
        << R"(<sheetView tabSelected="1" workbookViewId="0">)"
           R"(<selection activeCell="C5" sqref="C5"/></sheetView>)"
        << 2 << 4;
    QTest::newRow("the active cell inside a selected range")
        << R"(<sheetView tabSelected="1" workbookViewId="0">)"
           R"(<selection activeCell="C5" sqref="B3:D8"/></sheetView>)"
        << 2 << 4;
    QTest::newRow("the active cell among several selected ranges")
        << R"(<sheetView tabSelected="1" workbookViewId="0">)"
           R"(<selection activeCell="C5" sqref="A1:A2 C5:D6"/></sheetView>)"
        << 2 << 4;
    // With a frozen pane the selection belongs to the bottom-left pane. The active cell has to be
    // read from that pane's selection element, not from a default one.
    QTest::newRow("the active cell below a frozen pane")
        << R"(<sheetView tabSelected="1" workbookViewId="0"><pane ySplit="3" topLeftCell="A4" )"
           R"(activePane="bottomLeft" state="frozen"/>)"
           R"(<selection pane="bottomLeft" activeCell="A4" sqref="A4"/></sheetView>)"
        << 0 << 3;
}

void TestCalcApplication::picturesGoToTheActiveCellAnOpenedWorkbookStored() {
    QFETCH(QString, sheetView);
    QFETCH(int, column);
    QFETCH(int, row);
    // Each data row writes its own file named after its tag, so rows do not reopen a workbook that
    // is already open.
    const QString workbook = m_dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentDataTag()));
    QFile file(workbook);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(twoSheetWorkbook(sheetView));
    file.close();
    m_app->workbooks()->open(workbook);
    // The workbook view's activeTab must have made "Second" the active sheet, or the pictures
    // would go to another sheet.
    QCOMPARE(m_app->activeSheet()->name(), QString("Second"));

    // Two pictures in a row: the second is inserted while the first is selected and must still go
    // to the stored active cell.
    InsertAndSelectPicture(*m_app, m_pictures[0].path);
    InsertAndSelectPicture(*m_app, m_pictures[1].path);

    auto sheet = sheetNamed(*activeDocument(), "Second");
    awt::Point corner;
    uno::Reference<beans::XPropertySet>(sheet->getCellByPosition(column, row), uno::UNO_QUERY_THROW)
        ->getPropertyValue("Position") >>= corner;
    const auto boxes = graphicShapes(sheet);
    QCOMPARE(boxes.size(), size_t(2));
    for (const auto& box : boxes) {
        QCOMPARE(box.x, corner.X);
        QCOMPARE(box.y, corner.Y);
        QVERIFY(box.anchoredToCell);
    }
}

void TestCalcApplication::theActiveSheetFollowsASwitchMadeInCalc() {
    m_app->activeSheet()->pictures()->insert(m_pictures[0].path);
    m_app->sheets()->add();
    QCOMPARE(m_app->activeSheet()->name(), QString("Sheet2"));

    // As a user clicking the tab of Sheet1 between two calls.
    auto document = activeDocument();
    // Switches the sheet through Calc's own view, bypassing the interface, so the interface has to
    // notice the change rather than remember its own active sheet.
    document->view->setActiveSheet(sheetNamed(*document, "Sheet1"));
    QCOMPARE(m_app->activeSheet()->name(), QString("Sheet1"));
    // The insert goes through activeWorkbook()->activeSheet(), so that path too must follow the
    // switch.
    m_app->activeWorkbook()->activeSheet()->pictures()->insert(m_pictures[1].path);
    QCOMPARE(m_app->activeSheet()->pictures()->count(), 2);
    QCOMPARE(graphicShapes(sheetNamed(*document, "Sheet1")).size(), size_t(2));
    QVERIFY(graphicShapes(sheetNamed(*document, "Sheet2")).empty());
}

void TestCalcApplication::everyChangeMarksTheWorkbookModified_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("inserting a picture") << 0;
    QTest::newRow("moving the selected picture") << 1;
    QTest::newRow("renaming a sheet") << 2;
    QTest::newRow("adding a sheet") << 3;
    QTest::newRow("deleting a sheet") << 4;
}

void TestCalcApplication::everyChangeMarksTheWorkbookModified() {
    QFETCH(int, change);
    auto document = activeDocument();
    // Moving needs a selected picture and deleting needs a second sheet, so these are set up
    // before the flag is cleared. That way only the change under test can set it again.
    if (change == 1)
        m_app->activeSheet()->pictures()->insert(m_pictures[0].path)->select();
    if (change == 4)
        m_app->sheets()->add();
    document->modifiable->setModified(false);
    switch (change) {
    case 0:
        m_app->activeSheet()->pictures()->insert(m_pictures[0].path);
        break;
    case 1:
        m_app->selection()->setTop(100);
        break;
    case 2:
        m_app->activeSheet()->setName("Renamed");
        break;
    case 3:
        m_app->sheets()->add();
        break;
    case 4:
        // Removes the first sheet in interface order, which is the Sheet2 just added.
        m_app->sheets()->item(1)->remove();
        break;
    }
    QVERIFY(document->modifiable->isModified());
}

void TestCalcApplication::refusedSheetNamesRaiseAndKeepTheOldName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("the empty name") << "";
    QTest::newRow("a name of 32 characters") << QString(32, 'n');
    QTest::newRow("a name holding a colon") << "a:b";
    QTest::newRow("a name holding a backslash") << "a\\b";
    QTest::newRow("a name holding a slash") << "a/b";
    QTest::newRow("a name holding a question mark") << "a?b";
    QTest::newRow("a name holding an asterisk") << "a*b";
    QTest::newRow("a name holding brackets") << "a[b]";
    QTest::newRow("a name beginning with an apostrophe") << "'a";
    QTest::newRow("a name ending with an apostrophe") << "a'";
    QTest::newRow("another sheet's name in other case") << "sheet1";
}

// Each refused name must raise and leave both names unchanged. The order "Sheet2", "Sheet1" shows
// that the active sheet kept its name.
void TestCalcApplication::refusedSheetNamesRaiseAndKeepTheOldName() {
    QFETCH(QString, name);
    // Adding a sheet gives a second name, so the row for another sheet's name in other case has a
    // sheet to clash with.
    m_app->sheets()->add(); // "Sheet2", active
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_app->activeSheet()->setName(name));
    QCOMPARE(sheetNamesInOrder(*activeDocument()), QStringList({"Sheet2", "Sheet1"}));
    // A name of the longest accepted length goes through.
    m_app->activeSheet()->setName(QString(31, 'n'));
    QCOMPARE(m_app->activeSheet()->name(), QString(31, 'n'));
}

// Unlike a clash with another sheet, a case-only change of the sheet's own name is accepted.
void TestCalcApplication::renamingASheetToItsOwnNameInOtherCaseIsAccepted() {
    m_app->activeSheet()->setName("SHEET1");
    QCOMPARE(sheetNamesInOrder(*activeDocument()), QStringList{"SHEET1"});
}

// A text file with a picture's extension and a path that does not exist both raise. Neither may
// leave a shape or count behind.
void TestCalcApplication::aFileThatIsNotAPictureRaisesAndLeavesNoShape() {
    const QString text = m_dir.filePath("not-a-picture.png");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is text, not a picture\n");
    f.close();
    auto pictures = m_app->activeSheet()->pictures();
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->insert(text));
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->insert(m_dir.filePath("missing.png")));
    QCOMPARE(pictures->count(), 0);
    QVERIFY(graphicShapes(sheetNamed(*activeDocument(), "Sheet1")).empty());
}

// Picture numbers are 1-based and must lie within the current count: 1 is refused on an empty
// sheet, and 0 and 2 are refused with one picture.
void TestCalcApplication::pictureNumbersOutsideTheSheetRaise() {
    auto pictures = m_app->activeSheet()->pictures();
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(1));
    pictures->insert(m_pictures[0].path);
    QVERIFY(pictures->item(1));
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(0));
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(2));
}

void TestCalcApplication::picturesCountOnlyGraphicsAndFollowChangesMadeInCalc() {
    auto pictures = m_app->activeSheet()->pictures();
    for (int i = 0; i < 3; ++i)
        pictures->insert(m_pictures[i].path);
    QCOMPARE(pictures->count(), 3);

    // Changes made in Calc itself, as a user would make them between two calls.
    auto document = activeDocument();
    // The shapes are changed through the sheet's draw page directly, as a user editing in Calc
    // would change them, so the interface cannot have cached them.
    uno::Reference<drawing::XDrawPageSupplier> supplier(sheetNamed(*document, "Sheet1"),
                                                        uno::UNO_QUERY_THROW);
    uno::Reference<drawing::XShapes> shapes(supplier->getDrawPage(), uno::UNO_QUERY_THROW);
    uno::Reference<container::XIndexAccess> page(shapes, uno::UNO_QUERY_THROW);
    uno::Reference<drawing::XShape> second(page->getByIndex(1), uno::UNO_QUERY_THROW);
    shapes->remove(second);
    uno::Reference<drawing::XShape> rectangle(
        document->factory->createInstance("com.sun.star.drawing.RectangleShape"),
        uno::UNO_QUERY_THROW);
    // The rectangle is added to show that non-graphic shapes are not counted: three pictures minus
    // one removed gives 2, not 3.
    shapes->add(rectangle);
    rectangle->setSize(awt::Size(1000, 1000));

    QCOMPARE(pictures->count(), 2);
    pictures->insert(m_pictures[3].path);
    QCOMPARE(m_app->activeSheet()->pictures()->count(), 3);
    // After the fourth insert, picture numbers skip the rectangle: item 2 and item 3 match the
    // second and third graphic shapes that Calc holds.
    QCOMPARE(pointsToHmm(pictures->item(2)->height()),
             graphicShapes(sheetNamed(*document, "Sheet1"))[1].height);
    QCOMPARE(pointsToHmm(pictures->item(3)->height()),
             graphicShapes(sheetNamed(*document, "Sheet1"))[2].height);

    // A picture number asked for right after a change, without counting first.
    uno::Reference<drawing::XShape> first(page->getByIndex(0), uno::UNO_QUERY_THROW);
    // Removing the first shape leaves two pictures. item(1) must resolve at once to the new first
    // shape, and item(3) must raise.
    shapes->remove(first);
    QCOMPARE(pointsToHmm(pictures->item(1)->height()),
             graphicShapes(sheetNamed(*document, "Sheet1"))[0].height);
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->item(3));
}

void TestCalcApplication::movingASelectionThatIsNoPictureRaises() {
    // In a new workbook the selection is a cell, not a picture, so moving it must raise.
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_app->selection()->setTop(10));
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_app->selection()->setLeft(10));
}

void TestCalcApplication::addedSheetsGoBeforeTheActiveSheetAndBecomeActive() {
    auto added = m_app->activeWorkbook()->sheets()->add();
    QCOMPARE(added->name(), QString("Sheet2"));
    QCOMPARE(m_app->activeSheet()->name(), QString("Sheet2"));
    m_app->activeWorkbook()->sheets()->add();
    QCOMPARE(sheetNamesInOrder(*activeDocument()), QStringList({"Sheet3", "Sheet2", "Sheet1"}));
    QCOMPARE(m_app->activeSheet()->name(), QString("Sheet3"));
    QCOMPARE(m_app->sheets()->count(), 3);
    // Item 3 is the last in interface order, so sheet numbering follows the order Calc holds.
    QCOMPARE(m_app->sheets()->item(3)->name(), QString("Sheet1"));
    // The name skips a number that is already taken.
    m_app->activeSheet()->setName("Sheet4");
    QCOMPARE(m_app->sheets()->add()->name(), QString("Sheet5"));
}

// The instance is not shown here: activating changes which workbook the calls go to, nothing
// on the screen.
void TestCalcApplication::anActivatedWorkbookIsTheActiveOneAgain() {
    // The workbook object is kept across the add, so activate can be called on it after another
    // workbook has become active.
    const auto first = m_app->activeWorkbook();
    first->activeSheet()->setName("First");
    m_app->workbooks()->add();
    QCOMPARE(m_app->activeSheet()->name(), QString("Sheet1"));
    first->activate();
    QCOMPARE(m_app->activeSheet()->name(), QString("First"));
    QCOMPARE(sheetNamesInOrder(*activeDocument()), QStringList{"First"});
}

void TestCalcApplication::deletingSheetsKeepsAtLeastOne() {
    m_app->sheets()->add();
    m_app->sheets()->add();
    // After two adds the order is Sheet3, Sheet2, Sheet1, so item 2 removes Sheet2 and item 1 then
    // removes Sheet3.
    m_app->sheets()->item(2)->remove();
    QCOMPARE(sheetNamesInOrder(*activeDocument()), QStringList({"Sheet3", "Sheet1"}));
    m_app->sheets()->item(1)->remove();
    QCOMPARE(m_app->sheets()->count(), 1);
    // The last sheet cannot be removed, and asking for a second sheet that does not exist raises
    // as well.
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_app->sheets()->item(1)->remove());
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_app->sheets()->item(2));
    QCOMPARE(sheetNamesInOrder(*activeDocument()), QStringList{"Sheet1"});
}

void TestCalcApplication::anOpenedWorkbookReceivesPicturesAfterItsOwn() {
    const QString workbook = m_dir.filePath("with picture.xlsx");
    // Removes a file left by an earlier run, so the workbook is written fresh with exactly one
    // picture.
    QFile::remove(workbook);
    saveWorkbookWithPicture(workbook, QStringLiteral("logo.png"), {1, 1});
    m_app->workbooks()->open(workbook);
    auto sheet = sheetNamed(*activeDocument(), "Sheet1");
    const auto before = graphicShapes(sheet);
    QCOMPARE(before.size(), size_t(1));

    // The first inserted picture counts 2 and lines up below the workbook's own picture rather
    // than at the top. That is why after[0] is the picture the file already had.
    oneSheetRun(*m_app, {m_pictures[0], m_pictures[1]}, Layout::BelowEachOther);

    const auto after = graphicShapes(sheet);
    QCOMPARE(after.size(), size_t(3));
    QCOMPARE(after[0].y, before[0].y);
    QCOMPARE(after[1].y, after[0].y + after[0].height);
    QCOMPARE(after[2].y, after[1].y + after[1].height);
    QCOMPARE(m_app->activeSheet()->pictures()->count(), 3);
    // Opening is not a change, but the added pictures are, so the opened workbook must now count
    // as modified.
    QVERIFY(activeDocument()->modifiable->isModified());
}

void TestCalcApplication::aWorkbookClosedInCalcRaisesButTheInstanceGoesOn() {
    auto earlier = activeDocument();
    m_app->workbooks()->add();
    auto sheet = m_app->activeSheet();
    auto pictures = sheet->pictures();
    auto picture = pictures->insert(m_pictures[0].path);
    picture->select();
    // Closes the second workbook through Calc itself. The interface objects taken before this then
    // point at a document that no longer exists.
    uno::Reference<util::XCloseable>(activeDocument()->model, uno::UNO_QUERY_THROW)->close(true);
    // Hiding passes over the closed workbook.
    m_app->setVisible(false);

    // Every call through the closed workbook's sheet, pictures and selection must raise, not crash
    // or reach another workbook.
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->insert(m_pictures[1].path));
    QVERIFY_THROWS_EXCEPTION(AutomationError, pictures->count());
    QVERIFY_THROWS_EXCEPTION(AutomationError, sheet->setName("Closed"));
    QVERIFY_THROWS_EXCEPTION(AutomationError, m_app->selection()->setTop(1));
    // The workbook made before it is the active one again.
    QCOMPARE(activeDocument(), earlier);
    m_app->activeSheet()->pictures()->insert(m_pictures[1].path);
    // The insert through the interface lands in the earlier workbook, which had no picture until
    // now.
    QCOMPARE(graphicShapes(sheetNamed(*earlier, "Sheet1")).size(), size_t(1));
}

void TestCalcApplication::aLockLeftByAnEndedInstanceOfThisProgramDoesNotRefuseTheWorkbook() {
    const QString workbook = m_dir.filePath(QStringLiteral("left.xlsx"));
    // Removed first, so the file does not keep content or an open state from another case.
    QFile::remove(workbook);
    QFile file(workbook);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(twoSheetWorkbook(QStringLiteral("<sheetView workbookViewId=\"0\"/>")));
    file.close();
    // As an instance of this program writes it, with its profile beside the running one's.
    const QString ended = m_dir.filePath(QStringLiteral("state/tamblor-calc-1-0000dead"));
    // The lock sits beside the workbook with the workbook's name inside it, where Calc looks for
    // one.
    QFile lock(m_dir.filePath(QStringLiteral(".~lock.left.xlsx#")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lock names this user and this computer, so without special handling Calc would take it
    // as its own lock and refuse to open the file.
    lock.write(QStringLiteral(",%1,%2,13.12.2026 01:54,%3;")
                   .arg(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name),
                        QSysInfo::machineHostName(), QUrl::fromLocalFile(ended).toString())
                   .toUtf8());
    lock.close();

    m_app->workbooks()->open(workbook);
    // Opening must succeed and make the stored active sheet active.
    QCOMPARE(m_app->activeSheet()->name(), QString("Second"));
}

void TestCalcApplication::openingWhatIsNoWorkbookRaises_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mentioned");
    QTest::newRow("a file that does not exist") << "missing"
                                                << "could not be found";
    QTest::newRow("a text document") << "text"
                                     << "as a workbook";
    QTest::newRow("a workbook protected by a password says so")
        << "protected"
        << "\"protected.xlsx\" is protected by a password and cannot be opened by this program.";
    // LibreOffice opens a workbook locked by another user, but not one locked by this user on
    // this computer: a stale lock from a crash, or the user's own LibreOffice having it open.
    QTest::newRow("a workbook this user's other LibreOffice has locked names the lock")
        << "locked"
        << "is locked by " + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
}

void TestCalcApplication::openingWhatIsNoWorkbookRaises() {
    QFETCH(QString, kind);
    QFETCH(QString, mentioned);
    // The missing and text rows share one path. Removing it first makes it truly absent for the
    // missing row.
    const QString path =
        m_dir.filePath(kind == "text" || kind == "missing" ? "other.txt" : kind + ".xlsx");
    QFile::remove(path);
    if (kind == "protected") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A compound file holding the two streams an encrypted workbook stores, enough for the
        // password error to be given.
        f.write(compoundFile(
            {{QStringLiteral("EncryptionInfo"), 2}, {QStringLiteral("EncryptedPackage"), 2}}));
    }
    if (kind == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain words, no workbook\n");
    }
    if (kind == "locked") {
        // The lock names this user and computer and a profile that is not the provider's. Unlike
        // the lock in the previous case, Calc must refuse this one.
        saveWorkbookWithPicture(path, QStringLiteral("red.png"), {0, 0});
        QFile lock(m_dir.filePath(".~lock.locked.xlsx#"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QStringLiteral(",%1,%2,13.12.2026 01:54,file:///elsewhere;")
                       .arg(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name),
                            QSysInfo::machineHostName())
                       .toUtf8());
    }
    // The failed open must leave no half-opened document behind, so the document count must stay
    // the same.
    const auto documentsBefore = calcOf(*m_app).session()->documents().size();
    try {
        m_app->workbooks()->open(path);
        // Reached only when open returns normally. The catch then checks that the message names
        // the cause given by the row.
        QFAIL("opening did not raise");
    } catch (const AutomationError& e) {
        QVERIFY2(e.description().contains(mentioned), qPrintable(e.description()));
    }
    QCOMPARE(calcOf(*m_app).session()->documents().size(), documentsBefore);
}

void TestCalcApplication::theUsedRangeSpansTheRowsThatHoldValues() {
    QFETCH(int, row);
    QFETCH(int, rowCount);
    const QString path =
        m_dir.filePath(QStringLiteral("values %1.xlsx").arg(QTest::currentDataTag()));
    // Each row writes a workbook under its own name and expects the row and row count that
    // usedrange gives for it.
    usedrange::writeWorkbook(path);
    m_app->workbooks()->open(path);
    auto used = m_app->activeSheet()->usedRange();
    QCOMPARE(used->row(), row);
    QCOMPARE(used->rowCount(), rowCount);
}

// The same cell and picture calls on Calc and on the built-in application read back the same
// (to Calc's hundredth of a millimetre), and Calc saves the picture anchored to move and size
// with its cell and the link as the cell's text.
void TestCalcApplication::cellsAndPlacementsAgreeWithTheBuiltInApplication() {
    tamblor::sheets::XlsxStorage storage;
    inprocess::InProcessApplicationProvider builtinProvider(storage);
    auto builtin = builtinProvider.create();
    builtin->workbooks()->add();
    // What each application reads back after the same calls, so the two can be compared field by
    // field.
    struct Seen {
        CellValue text, number, empty;
        double rowHeight, columnWidth, top, left, pictureTop, pictureLeft;
        Placement placement;
        CellValue link;
    };
    auto drive = [&](SpreadsheetApplication& app) {
        auto sheet = app.activeSheet();
        // "00123" is set as text; matching values then show that both applications keep the
        // leading zeros.
        sheet->range("B2")->setValue(QStringLiteral("00123"));
        sheet->cells(2, 3)->setValue(2.5);
        sheet->range("C4")->setRowHeight(60);
        sheet->range("C4")->setColumnWidth(90);
        auto picture = sheet->pictures()->insert(m_pictures[0].path);
        auto cell = sheet->range("C4");
        picture->setPlacement(Placement::MoveAndSize);
        // The picture is moved onto C4's corner after the row height and column width are set, so
        // it reads the cell's final position.
        picture->setTop(cell->top());
        picture->setLeft(cell->left());
        auto caption = sheet->range("D4");
        sheet->hyperlinks()->add(*caption, QUrl::fromLocalFile(m_pictures[0].path).toString(),
                                 QStringLiteral("at96.png"));
        return Seen{sheet->range("B2")->value(),
                    sheet->range("C2")->value(),
                    sheet->range("E9")->value(),
                    cell->rowHeight(),
                    cell->columnWidth(),
                    cell->top(),
                    cell->left(),
                    picture->top(),
                    picture->left(),
                    picture->placement(),
                    caption->value()};
    };
    const Seen calc = drive(*m_app);
    const Seen own = drive(*builtin);
    QCOMPARE(calc.text, own.text);
    QCOMPARE(calc.number, own.number);
    QCOMPARE(calc.empty, own.empty);
    QCOMPARE(calc.link, own.link);
    QCOMPARE(calc.placement, Placement::MoveAndSize);
    QCOMPARE(own.placement, Placement::MoveAndSize);
    // Row height and column width are compared across the two applications. Picture positions are
    // compared with each application's own cell, because their default row heights differ.
    const std::pair<double, double> sizes[] = {
        {calc.rowHeight, own.rowHeight}, {calc.columnWidth, own.columnWidth},
        {calc.pictureTop, calc.top},     {calc.pictureLeft, calc.left},
        {own.pictureTop, own.top},       {own.pictureLeft, own.left}};
    // The tolerance is 0.05 points, which covers Calc's rounding to hundredths of a millimetre
    // (about 0.028 points).
    for (const auto& [a, b] : sizes)
        QVERIFY2(std::abs(a - b) < 0.05, qPrintable(QStringLiteral("%1 != %2").arg(a).arg(b)));
    // Calc's default row is 0.452 cm (12.8 pt), not 15 pt: the cell's top is its own.
    QVERIFY(calc.top > 0 && calc.left > 0);

    const QString saved = m_dir.filePath("cells-by-calc.xlsx");
    m_app->activeWorkbook()->saveAs(saved);
    const QByteArray drawing = zipEntries(saved).value("xl/drawings/drawing1.xml").bytes;
    // A two-cell anchor with no editAs attribute of oneCell or absolute is how the saved drawing
    // says move-and-size.
    QVERIFY2(drawing.contains("twoCellAnchor") && !drawing.contains("editAs=\"oneCell\"") &&
                 !drawing.contains("editAs=\"absolute\""),
             drawing.constData());
    // Reopening Calc's file in the in-process application checks that the link text, the number
    // and the placement survive saving.
    auto reopened = builtin->workbooks()->open(saved);
    QCOMPARE(reopened->activeSheet()->range("D4")->value(), CellValue(QStringLiteral("at96.png")));
    QCOMPARE(reopened->activeSheet()->range("C2")->value(), CellValue(2.5));
    QCOMPARE(reopened->activeSheet()->pictures()->item(1)->placement(), Placement::MoveAndSize);
}

namespace {
struct ShownBox {
    double left, top, width, height;
};
} // namespace
// Registered so that QFETCH can carry these types through the data rows.
Q_DECLARE_METATYPE(LayoutRunOptions)
Q_DECLARE_METATYPE(QList<ShownBox>)

void TestCalcApplication::layoutsOfSizedPicturesAgreeWithTheBuiltInApplication_data() {
    QTest::addColumn<LayoutRunOptions>("options");
    // Each picture as shown; a cell name instead of a position: at that cell's corner.
    QTest::addColumn<QList<ShownBox>>("expected");
    QTest::addColumn<QStringList>("cells");
    using tamblor::pictureoptions::Length;
    using tamblor::pictureoptions::LengthUnit;
    using tamblor::pictureoptions::SizeMode;
    // The pictures: 30 x 22.5 points; stored 60 x 30 and turned a quarter by its EXIF
    // orientation, 30 x 60 upright; 36 x 72.
    LayoutRunOptions high;
    // The second picture is stored 60 × 30 points and shown 30 × 60 upright. At 40 points high the
    // three widths are 30 × 40 / 22.5 = 160/3, 30 × 40 / 60 = 20 and 36 × 40 / 72 = 20. With the
    // gap of 6, the lefts are 0, 160/3 + 6 and 160/3 + 6 + 20 + 6 = 160/3 + 32.
    high.request = {{0, 0}, layout::Flow::Right, 0, 6, false, layout::Caption::None};
    high.size = {SizeMode::Height, Length{6, LengthUnit::Centimetre}, Length{40, LengthUnit::Point},
                 true};
    high.upright = true;
    QTest::newRow("to the right with a gap of 6, each 40 points high, the photo upright")
        << high
        << QList<ShownBox>{{0, 0, 160.0 / 3, 40},
                           {160.0 / 3 + 6, 0, 20, 40},
                           {160.0 / 3 + 32, 0, 20, 40}}
        << QStringList{};
    LayoutRunOptions fit;
    fit.request = {{0, 0}, layout::Flow::Below, 2, 0, false, layout::Caption::None};
    fit.size = {SizeMode::Fit, Length{50, LengthUnit::Point}, Length{50, LengthUnit::Point}, false};
    fit.upright = true;
    // The first picture, 30 × 22.5, already fits in 50 × 50 and keeps its size. The other two
    // scale to 25 × 50. The second stacks below the first at 22.5, and the third starts a new
    // column at x 30, the first column's width.
    QTest::newRow("below in columns of two inside 50 x 50, a smaller one kept")
        << fit << QList<ShownBox>{{0, 0, 30, 22.5}, {0, 22.5, 25, 50}, {30, 0, 25, 50}}
        << QStringList{};
    LayoutRunOptions wide = fit;
    wide.request = {{1, 1}, layout::Flow::Below, 0, 0, true, layout::Caption::Right};
    wide.size = {SizeMode::Width, Length{40, LengthUnit::Point}, Length{4, LengthUnit::Centimetre},
                 true};
    // At 40 points wide the heights are 30, 80 and 80. The zero positions are replaced by the
    // corners of B2, B3 and B4 in each application.
    QTest::newRow("one per cell below from B2, each 40 points wide, captions to the right")
        << wide << QList<ShownBox>{{0, 0, 40, 30}, {0, 0, 40, 80}, {0, 0, 40, 80}}
        << QStringList{QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4")};
}

// The layout run on Calc and on the built-in application puts pictures sized and turned by the
// options where their shown sizes say: the same places to the point, or each application's own
// cell corner in one-per-cell mode.
void TestCalcApplication::layoutsOfSizedPicturesAgreeWithTheBuiltInApplication() {
    QFETCH(LayoutRunOptions, options);
    QFETCH(QList<ShownBox>, expected);
    QFETCH(QStringList, cells);
    // A JPEG whose orientation tag turns it, so the upright option changes which way its shown box
    // lies.
    QFile turned(m_dir.filePath("turned.jpg"));
    QVERIFY(turned.open(QIODevice::WriteOnly));
    turned.write(orientedJpeg(6, 80, 40));
    turned.close();
    const QStringList paths{m_pictures[0].path, turned.fileName(), m_pictures[3].path};
    tamblor::sheets::XlsxStorage storage;
    inprocess::InProcessApplicationProvider builtinProvider(storage);
    auto builtin = builtinProvider.create();
    builtin->workbooks()->add();
    // The same paths and options go to Calc and then to the in-process application, and each must
    // place all three pictures.
    for (SpreadsheetApplication* app : {m_app.get(), builtin.get()}) {
        auto sheet = app->activeSheet();
        const auto result = layOutPictures(*sheet, paths, options);
        QCOMPARE(result.inserted, 3);
        const QString which = app == builtin.get() ? "built-in" : "Calc";
        for (int i = 0; i < 3; ++i) {
            auto picture = sheet->pictures()->item(i + 1);
            ShownBox want = expected[i];
            // In one-per-cell mode the expected corner is the application's own cell. That cell's
            // row must be at least as tall as the picture, minus rounding, so the picture fits it.
            if (!cells.isEmpty()) {
                auto cell = sheet->range(cells[i]);
                want.left = cell->left();
                want.top = cell->top();
                QVERIFY(cell->rowHeight() >= want.height - 0.05);
            }
            const double seen[] = {picture->left(), picture->top(), picture->width(),
                                   picture->height()};
            const double wanted[] = {want.left, want.top, want.width, want.height};
            // Calc keeps shapes in hundredths of a millimetre (0.028 points); a turned picture's
            // shown box comes from its frame's rounded corner and rounded size: two of them.
            for (int k = 0; k < 4; ++k)
                QVERIFY2(std::abs(seen[k] - wanted[k]) < 2 * 0.0284,
                         qPrintable(QStringLiteral("%1, picture %2: %3 != %4")
                                        .arg(which)
                                        .arg(i + 1)
                                        .arg(seen[k])
                                        .arg(wanted[k])));
        }
    }
}

// Runs the test without creating a GUI application object.
QTEST_GUILESS_MAIN(TestCalcApplication)
#include "tst_calcapplication.moc"
