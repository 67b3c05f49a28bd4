// The layout run on the built-in application: every layout places the pictures to the point,
// one picture per cell grows rows and columns and anchors the pictures to their cells, and
// captions go into free cells only, also in a workbook another program made with a table.
#include "tests/engine/run/LayoutRunFixture.h"
#include "engine/run/LayoutRun.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QProcess>
#include <QtTest>

using namespace tamblor::engine;
using layout::Caption;
using layout::Flow;
using layout::LayoutRequest;

namespace {
// Where one picture's top-left corner is expected on the sheet, in points, compared exactly with
// the picture's left() and top().
struct Spot {
    double left, top;
};
using Spots = QList<Spot>;
} // namespace

// Registers LayoutRequest with Qt's meta-type system so that it can be a data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(LayoutRequest)

class TestLayoutRun : public QObject {
    Q_OBJECT

    std::unique_ptr<LayoutRunFixture> m_f;

private slots:
    // Builds a fresh fixture for every test function and every data row, so pictures and workbooks
    // from one case never reach the next.
    void init() { m_f = std::make_unique<LayoutRunFixture>(); }
    void cleanup() { m_f.reset(); }

    // Starts are {row, column} from zero, so {2, 1} is B3. Column A is 48 points wide and rows are
    // 15 high, so B3 sits at (48, 30). The next picture starts after the first one's 100 points
    // and the gap: 48 + 100 + 6 = 154. The third starts after the second one's 40 points: 154 + 40
    // + 6 = 200. The tops below from A1 show that the first two pictures are 50 and 80 points
    // high.
    void placesThePicturesOfEachLayout_data() {
        QTest::addColumn<LayoutRequest>("request");
        QTest::addColumn<Spots>("expected");
        QTest::newRow("to the right from B3 with a gap of 6")
            << LayoutRequest{{2, 1}, Flow::Right, 0, 6, false, Caption::None}
            << Spots{{48, 30}, {154, 30}, {200, 30}};
        QTest::newRow("below from A1")
            << LayoutRequest{{0, 0}, Flow::Below, 0, 0, false, Caption::None}
            << Spots{{0, 0}, {0, 50}, {0, 130}};
        // The third picture starts at top 80, the height of the second, taller picture, and at the
        // left edge again.
        QTest::newRow("rows of two to the right: the third below the taller of the first two")
            << LayoutRequest{{0, 0}, Flow::Right, 2, 0, false, Caption::None}
            << Spots{{0, 0}, {100, 0}, {0, 80}};
        // The built-in application keeps rows and columns in whole pixels of 0.75 points: a
        // 50-point row becomes 67 px = 50.25 points.
        QTest::newRow("one per cell below with captions below")
            << LayoutRequest{{0, 0}, Flow::Below, 0, 0, true, Caption::Below}
            << Spots{{0, 0}, {0, 65.25}, {0, 160.5}};
        // In the case above, the wide picture's 50.25-point row plus a 15-point caption row puts
        // the second picture at 65.25. Its 80 points become 107 px = 80.25, so the third starts at
        // 65.25 + 80.25 + 15 = 160.5. Here B2 sits at (48, 15).
        QTest::newRow("one per cell to the right from B2 with captions to the right, gap 4")
            << LayoutRequest{{1, 1}, Flow::Right, 0, 4, true, Caption::Right}
            << Spots{{48, 15}, {200.25, 15}, {296.25, 15}};
    }

    // Each row lays the fixture's three mixed pictures onto a new, empty sheet. It checks every
    // picture's corner and placement and, when there are captions, one caption cell.
    void placesThePicturesOfEachLayout() {
        QFETCH(LayoutRequest, request);
        QFETCH(Spots, expected);
        m_f->app->workbooks()->add();
        auto sheet = m_f->app->activeSheet();
        const auto result = layOutPictures(*sheet, m_f->mixed(), {request, false});
        QCOMPARE(result.inserted, 3);
        // A new sheet has no filled cell, so no caption can be refused.
        QVERIFY(result.occupied.isEmpty());
        for (int i = 0; i < expected.size(); ++i) {
            auto picture = sheet->pictures()->item(i + 1);
            QCOMPARE(picture->left(), expected[i].left);
            QCOMPARE(picture->top(), expected[i].top);
            // Pictures given a cell each move and size with that cell; the others only move.
            QCOMPARE(picture->placement(),
                     request.cellPerPicture ? Placement::MoveAndSize : Placement::Move);
        }
        // With captions below, the first picture's name goes into the row under it, A2.
        if (request.caption == Caption::Below)
            QCOMPARE(sheet->range("A2")->value(), CellValue(QStringLiteral("wide.jpg")));
        // With captions to the right, the second picture's name lands in E2.
        if (request.caption == Caption::Right)
            QCOMPARE(sheet->range("E2")->value(), CellValue(QStringLiteral("tall.jpg")));
    }

    // Seven pictures, p0 to p6, are 20 + 10i points wide and 40 - 3i high, laid three to a row
    // with a gap of 2.
    void rowsOfThreeWithSevenPictures() {
        m_f->app->workbooks()->add();
        auto sheet = m_f->app->activeSheet();
        QStringList paths;
        for (int i = 0; i < 7; ++i)
            paths << m_f->picture(QStringLiteral("p%1.jpg").arg(i), 20 + 10 * i, 40 - 3 * i);
        // The lefts run 0, 20 + 2 = 22, 22 + 30 + 2 = 54 in the first row, then 0, 50 + 2 = 52, 52
        // + 60 + 2 = 114 in the second. The tops are 0, 40 + 2 = 42 and 42 + 31 + 2 = 75.
        layOutPictures(*sheet, paths, {{{0, 0}, Flow::Right, 3, 2, false, Caption::None}});
        // Rows start below the tallest of the row before (40, then 31) plus the gap.
        const Spots expected{{0, 0}, {22, 0}, {54, 0}, {0, 42}, {52, 42}, {114, 42}, {0, 75}};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(sheet->pictures()->item(i + 1)->left(), expected[i].left);
            QCOMPARE(sheet->pictures()->item(i + 1)->top(), expected[i].top);
        }
    }

    // openpyxl writes a workbook with a table, a bold heading, formulas, a 200-point row 3, a note
    // in E4 and a defined name. The run then lays pictures from D2 down with captions in column E,
    // where E4 is already taken.
    void anOpenpyxlTableKeepsEverythingAndAnOccupiedCaptionIsReported() {
        const QString book = m_f->files.filePath(QStringLiteral("table.xlsx"));
        QProcess python;
        // Debian's own interpreter, which the package python3-openpyxl serves.
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from openpyxl import Workbook
from openpyxl.styles import Font
from openpyxl.worksheet.table import Table
from openpyxl.workbook.defined_name import DefinedName
wb = Workbook()
ws = wb.active
ws.title = "Stock"
ws.append(["Code", "Count", "Total"])
for code, count in (("A-1", 3), ("B-2", 5), ("C-3", 7)):
    ws.append([code, count, None])
for row in range(2, 5):
    ws.cell(row=row, column=3, value="=B%d*2" % row)
ws["A1"].font = Font(bold=True)
ws.add_table(Table(displayName="Stock", ref="A1:C4"))
ws.row_dimensions[3].height = 200
ws["E4"] = "keep me"
wb.defined_names.append(DefinedName("Counts", attr_text="Stock!$B$2:$B$4"))
wb.save(sys.argv[1])
)"),
                                                          book});
        // Gives the interpreter up to a minute; a non-zero exit fails the test with its error
        // output.
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // Records every package part of the untouched workbook, to compare byte for byte after the
        // save.
        const auto before = zipEntries(book);

        auto workbook = m_f->app->workbooks()->open(book);
        auto sheet = m_f->app->activeSheet();
        const double tallRow = sheet->range("A3")->rowHeight();
        // openpyxl set 200; the test accepts more than 199 to allow for the height being rounded
        // to whole pixels.
        QVERIFY(tallRow > 199);
        // {1, 3} is D2, so pictures go one per cell into D2, D3 and D4, with linked names in E2 to
        // E4.
        const auto result = layOutPictures(
            *sheet, m_f->mixed(), {{{1, 3}, Flow::Below, 0, 0, true, Caption::Right}, true});
        QCOMPARE(result.occupied, QStringList{QStringLiteral("E4")});
        QCOMPARE(occupiedCaptionsText(result.occupied),
                 QStringLiteral("These caption cells already held something and were left as "
                                "they were: E4."));
        const QString saved = m_f->files.filePath(QStringLiteral("catalogue.xlsx"));
        workbook->saveAs(saved);

        auto reopened = m_f->app->workbooks()->open(saved);
        auto read = reopened->activeSheet();
        QCOMPARE(read->range("E4")->value(), CellValue(QStringLiteral("keep me")));
        QCOMPARE(read->range("E2")->value(), CellValue(QStringLiteral("wide.jpg")));
        QCOMPARE(read->range("E3")->value(), CellValue(QStringLiteral("tall.jpg")));
        QCOMPARE(read->range("A3")->value(), CellValue(QStringLiteral("B-2")));
        QCOMPARE(read->range("B4")->value(), CellValue(7.0));
        // The taller row stays as tall; the others grow to their pictures.
        QCOMPARE(read->range("A3")->rowHeight(), tallRow);
        QCOMPARE(read->range("A2")->rowHeight(), 50.25); // 67 px
        QCOMPARE(read->range("A4")->rowHeight(), 30.0);
        // The wide picture's 100 points are 133.3 px, which round up to 134.
        QCOMPARE(read->range("D1")->columnWidth(), 100.5); // whole pixels: 134 px
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(read->pictures()->item(i)->placement(), Placement::MoveAndSize);

        const auto after = zipEntries(saved);
        // Every part but the sheet, its relationships and the content types must come back byte
        // for byte; only those three may change when the drawing and links join the sheet.
        for (const QString& part : before.keys()) {
            if (part.startsWith(QStringLiteral("xl/worksheets/sheet1.xml")) ||
                part == QStringLiteral("[Content_Types].xml") ||
                part.startsWith(QStringLiteral("xl/worksheets/_rels/")))
                continue;
            QVERIFY2(after.value(part).bytes == before.value(part).bytes, qPrintable(part));
        }
        const QByteArray sheetPart = after.value(QStringLiteral("xl/worksheets/sheet1.xml")).bytes;
        // The sheet keeps its formulas, the table reference and A1's styled text, and it gains the
        // E2 link and a drawing.
        for (const QByteArray& kept :
             {QByteArray("<f>B2*2</f>"), QByteArray("<f>B4*2</f>"),
              QByteArray("<tableParts count=\"1\">"),
              QByteArray("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>Code</t></is></c>"),
              QByteArray("<hyperlink ref=\"E2\""), QByteArray("<drawing r:id=")})
            QVERIFY2(sheetPart.contains(kept), (kept + " missing in " + sheetPart).constData());
        // The occupied caption cell gets no link.
        QVERIFY(!sheetPart.contains("<hyperlink ref=\"E4\""));
        // Checks that the first height of 200 comes after row 3 starts, so the tall row keeps its
        // height in the saved file.
        QVERIFY2(sheetPart.contains("<row r=\"3\"") &&
                     sheetPart.indexOf("ht=\"200\"") > sheetPart.indexOf("<row r=\"3\""),
                 sheetPart.constData());
    }

    // Covers the naming rules: the extension is dropped, and taken names match without regard to
    // letter case. Brackets and question marks become _. The 36-character base clashes once cut to
    // 31, so it is cut to 27 and " (2)" adds 4.
    void tidySheetNamesNumberRepeats_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::newRow("the name without its extension")
            << QStringLiteral("photo.jpg") << QStringList{QStringLiteral("Sheet1")}
            << QStringLiteral("photo");
        QTest::newRow("a repeat is numbered (2)")
            << QStringLiteral("photo.png") << QStringList{QStringLiteral("Photo")}
            << QStringLiteral("photo (2)");
        QTest::newRow("and the next (3)")
            << QStringLiteral("photo.gif")
            << QStringList{QStringLiteral("photo"), QStringLiteral("photo (2)")}
            << QStringLiteral("photo (3)");
        QTest::newRow("dots inside the name stay, forbidden characters become _")
            << QStringLiteral("[v1.2] a?b.jpeg") << QStringList{} << QStringLiteral("_v1.2_ a_b");
        QTest::newRow("a long name is cut so that its number fits in 31")
            << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789.jpg")
            << QStringList{QStringLiteral("abcdefghijklmnopqrstuvwxyz01234")}
            << QStringLiteral("abcdefghijklmnopqrstuvwxyz0 (2)");
    }

    void tidySheetNamesNumberRepeats() {
        QFETCH(QString, file);
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        QCOMPARE(tidySheetName(file, taken), name);
    }
};

QTEST_MAIN(TestLayoutRun)
#include "tst_layoutrun.moc"
