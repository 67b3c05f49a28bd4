// The matching run on LibreOffice Calc, and LibreOffice reading what the built-in application
// wrote: each picture stays beside its name when the rows are sorted there by the names.
#include "engine/Excel1.h"
#include "engine/calc/CalcApplicationProvider.h"
#include "engine/calc/CalcInstalled.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/MatchRun.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/engine/calc/CalcTestSupport.h"
#include "tests/engine/run/MatchWorkbook.h"

#include <QTemporaryDir>
#include <QTest>
#include <com/sun/star/table/TableSortField.hpp>
#include <com/sun/star/util/XSortable.hpp>

using namespace tamblor::engine;
using namespace tamblor::engine::calc;
using namespace calctest;

namespace {

// The sheet row whose picture cell has its top-left corner where the picture has; 0: none.
int rowOfPicture(Sheet& sheet, Picture& picture, int lastRow) {
    for (int row = 1; row <= lastRow; ++row) {
        auto cell = sheet.cells(row, 2);
        if (std::abs(cell->top() - picture.top()) < 1 &&
            std::abs(cell->left() - picture.left()) < 1)
            return row;
    }
    return 0;
}

// Each picture's row names the picture: its height is the named picture's height.
void verifyPicturesBesideTheirNames(Sheet& sheet, int expectedPictures) {
    auto pictures = sheet.pictures();
    QCOMPARE(pictures->count(), expectedPictures);
    for (int i = 1; i <= pictures->count(); ++i) {
        auto picture = pictures->item(i);
        const int row = rowOfPicture(sheet, *picture, 8);
        QVERIFY2(row >= 2, qPrintable(QStringLiteral("picture %1 is in no row").arg(i)));
        const QString name = match::nameKey(match::shownText(sheet.cells(row, 1)->value()));
        const double expected = matchworkbook::heightOf(name == "sku-1" ? "SKU-1" : name);
        QVERIFY2(std::abs(picture->height() - expected) < 1,
                 qPrintable(QStringLiteral("row %1 (%2) holds a picture %3 high")
                                .arg(row)
                                .arg(name)
                                .arg(picture->height())));
    }
}

// The name cell beside each picture, in the sheet's picture order (which a sort keeps); nothing
// for a picture in no row. A sort leaves the row heights where they were, so a picture that
// sizes with its cell takes the height of the row it lands in: the name, not the size, tells it.
QList<CellValue> namesBesidePictures(Sheet& sheet) {
    QList<CellValue> names;
    auto pictures = sheet.pictures();
    for (int i = 1; i <= pictures->count(); ++i) {
        const int row = rowOfPicture(sheet, *pictures->item(i), 8);
        names.append(row >= 2 ? sheet.cells(row, 1)->value() : CellValue());
    }
    return names;
}

// Sorts rows 2..8 of columns A..C by column A, as a user sorts the table in Calc.
void sortByNames(const uno::Reference<sheet::XSpreadsheet>& sheet, bool ascending) {
    uno::Reference<util::XSortable> sortable(sheet->getCellRangeByPosition(0, 1, 2, 7),
                                             uno::UNO_QUERY_THROW);
    table::TableSortField field;
    field.Field = 0;
    field.IsAscending = ascending;
    field.IsCaseSensitive = false;
    uno::Sequence<beans::PropertyValue> descriptor(2);
    descriptor.getArray()[0].Name = "SortFields";
    descriptor.getArray()[0].Value <<= uno::Sequence<table::TableSortField>(&field, 1);
    descriptor.getArray()[1].Name = "ContainsHeader";
    descriptor.getArray()[1].Value <<= false;
    sortable->sort(descriptor);
}

} // namespace

class TestCalcMatchRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CalcApplicationProvider> m_provider;
    std::shared_ptr<SpreadsheetApplication> m_app;
    QStringList m_pictures;
    MatchRunResult m_result;

private slots:
    void initTestCase() {
        if (!calcInstalled())
            QFAIL("LibreOffice is not installed (tools/debian-packages.txt installs it)");
        m_provider = std::make_unique<CalcApplicationProvider>(m_dir.filePath("state"));
        m_app = m_provider->create();
        m_app->setDisplayAlerts(false);
        m_pictures = matchworkbook::pictures(m_dir.path());
        const QString book = m_dir.filePath("stock.xlsx");
        matchworkbook::write(book);
        m_app->workbooks()->open(book);
        m_result = matchPicturesToNames(*m_app->activeSheet(), m_pictures, MatchRequest{1, 2, 2});
    }
    void cleanupTestCase() { m_app.reset(); }

    void eachRowGetsThePictureOfItsName_data() { matchworkbook::addRows(); }
    void eachRowGetsThePictureOfItsName() {
        QFETCH(int, row);
        QFETCH(QString, picture);
        auto sheet = m_app->activeSheet();
        auto pictures = sheet->pictures();
        QList<double> here;
        for (int i = 1; i <= pictures->count(); ++i) {
            auto each = pictures->item(i);
            if (rowOfPicture(*sheet, *each, 8) == row) {
                here.append(each->height());
                QCOMPARE(each->placement(), Placement::MoveAndSize);
            }
        }
        if (picture.isEmpty()) {
            QVERIFY(here.isEmpty());
            return;
        }
        QCOMPARE(here.size(), 1);
        QVERIFY(std::abs(here.first() - matchworkbook::heightOf(picture)) < 1);
        QVERIFY(sheet->cells(row, 2)->rowHeight() >= here.first() - 0.1);
    }

    void theReportIsTheBuiltInApplicationsReport() {
        QCOMPARE(m_result.inserted, 5);
        QCOMPARE(match::matchReportText(m_result.plan, m_pictures, "A", "B"),
                 QString::fromLatin1(matchworkbook::kReport));
        QCOMPARE(m_app->activeSheet()->range("B7")->value(),
                 CellValue(QStringLiteral("old photo")));
    }

    // The names are read a block at a time: the block's values are its cells', row by row.
    void aBlockReadsAsItsCells() {
        auto sheet = m_app->activeSheet();
        std::vector<CellValue> cells;
        for (int row = 1; row <= 8; ++row)
            for (int column = 1; column <= 2; ++column)
                cells.push_back(sheet->cells(row, column)->value());
        QCOMPARE(sheet->range("A1:B8")->values(), cells);
        QCOMPARE(cells[4], CellValue(1001.0)); // A3, a number
        QCOMPARE(cells[6], CellValue(QStringLiteral("00123")));
    }

    void sortingInCalcKeepsEachPictureBesideItsName_data() {
        QTest::addColumn<bool>("ascending");
        QTest::newRow("names sorted from A to Z") << true;
        QTest::newRow("names sorted from Z to A") << false;
    }
    void sortingInCalcKeepsEachPictureBesideItsName() {
        QFETCH(bool, ascending);
        const auto before = namesBesidePictures(*m_app->activeSheet());
        QVERIFY(!before.contains(CellValue()));
        const auto document = calcOf(*m_app).session()->activeDocument();
        sortByNames(document->activeSheet().sheet, ascending);
        QCOMPARE(namesBesidePictures(*m_app->activeSheet()), before);
    }

    // What the built-in application saved, opened in LibreOffice and sorted there.
    void aWorkbookTheBuiltInApplicationMatchedSortsInCalc() {
        const QString book = m_dir.filePath("builtin.xlsx");
        matchworkbook::write(book);
        tamblor::sheets::XlsxStorage storage;
        inprocess::InProcessApplicationProvider builtin(storage);
        auto app = OpenWorkbookInNewExcel(builtin, book);
        matchPicturesToNames(*app->activeSheet(), m_pictures, MatchRequest{1, 2, 2});
        const QString saved = m_dir.filePath("matched.xlsx");
        app->activeWorkbook()->saveAs(saved);
        m_app->workbooks()->open(saved);
        verifyPicturesBesideTheirNames(*m_app->activeSheet(), 5);
        const auto before = namesBesidePictures(*m_app->activeSheet());
        const auto document = calcOf(*m_app).session()->activeDocument();
        sortByNames(document->activeSheet().sheet, false);
        QCOMPARE(namesBesidePictures(*m_app->activeSheet()), before);
    }
};

QTEST_GUILESS_MAIN(TestCalcMatchRun)
#include "tst_calcmatchrun.moc"
