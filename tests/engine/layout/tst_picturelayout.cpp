// Where a run's pictures go: positions to the point, rows of N, one picture per cell with its
// caption cell, and rows and columns grown (never shrunk) to hold the pictures.
#include "engine/layout/PictureLayout.h"

#include <QtTest>

using namespace tamblor::engine::layout;

namespace {

// A new sheet's grid (48 x 15 points) with some sizes of its own.
class Grid final : public SheetGrid {
public:
    // Sizes are keyed by zero-based index, so 1 is column B or row 2. Each entry overrides the
    // 48-point width or 15-point height of a new sheet.
    std::map<int, double> rows, columns;
    double rowHeight(int row) const override {
        const auto it = rows.find(row);
        return it == rows.end() ? 15.0 : it->second;
    }
    double columnWidth(int column) const override {
        const auto it = columns.find(column);
        return it == columns.end() ? 48.0 : it->second;
    }
};

// Three pictures of mixed sizes, and seven for rows of three.
const std::vector<PictureSize> kMixed{{100, 50}, {40, 80}, {60, 30}};
// Widths come first in each pair, as the left positions in the tests below show.
const std::vector<PictureSize> kSeven{{10, 20}, {30, 40}, {20, 10}, {50, 15},
                                      {15, 50}, {25, 25}, {40, 30}};

// An expected placement: left and top in points, and the zero-based cell, row first, that the
// picture's corner falls in.
struct Spot {
    double left, top;
    Cell cell;
};
using Spots = QList<Spot>;
using Sizes = std::map<int, double>;

} // namespace

// These types are declared as metatypes so QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(LayoutRequest)
Q_DECLARE_METATYPE(Cell)
Q_DECLARE_METATYPE(std::vector<PictureSize>)

class TestPictureLayout : public QObject {
    Q_OBJECT

private slots:
    // Where an application put a picture inserted at the active cell tells the cell, also when
    // its sizes round a little off the sheet's.
    void findsTheCellAtACorner_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<Cell>("cell");
        QTest::newRow("the sheet's corner is A1") << 0.0 << 0.0 << Cell{0, 0};
        // 138 is 48 for column A plus 90 for column B, and 70 is 15 + 40 + 15 for rows 1 to 3. The
        // corner is therefore exactly the start of C4, which is Cell{3, 2}.
        QTest::newRow("C4 behind a 90-point column B and a 40-point row 2")
            << 138.0 << 70.0 << Cell{3, 2};
        QTest::newRow("a corner a rounding short of C4 is still C4")
            << 137.75 << 69.8 << Cell{3, 2};
        // 60 lies in column B, which spans 48 to 138, and 20 lies in row 2, which spans 15 to 55.
        QTest::newRow("a point inside a cell is that cell") << 60.0 << 20.0 << Cell{1, 1};
    }
    void findsTheCellAtACorner() {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(Cell, cell);
        Grid grid;
        grid.columns[1] = 90;
        grid.rows[1] = 40;
        QCOMPARE(cellAtCorner(grid, left, top), cell);
    }

    void placesEachPicture_data() {
        QTest::addColumn<LayoutRequest>("request");
        QTest::addColumn<std::vector<PictureSize>>("pictures");
        QTest::addColumn<Spots>("expected");

        // A request gives the start cell, the flow, how many pictures make a row or column (0 for
        // one unbroken line), the gap in points, whether each picture gets a cell of its own, and
        // where captions go.
        QTest::newRow("to the right from A1, side by side")
            << LayoutRequest{{0, 0}, Flow::Right, 0, 0, false, Caption::None} << kMixed
            << Spots{{0, 0, {0, 0}}, {100, 0, {0, 2}}, {140, 0, {0, 2}}};
        // B3 is {2, 1}, at 48 and 30. The next lefts are 48 + 100 + 6 = 154 and 154 + 40 + 6 =
        // 200, which fall in the 48-point columns 3 and 4.
        QTest::newRow("to the right from B3 with a 6 point gap")
            << LayoutRequest{{2, 1}, Flow::Right, 0, 6, false, Caption::None} << kMixed
            << Spots{{48, 30, {2, 1}}, {154, 30, {2, 3}}, {200, 30, {2, 4}}};
        // Tops of 50 and 130 fall in row 3 (45 to 60) and row 8 (120 to 135).
        QTest::newRow("below from A1, one under the other")
            << LayoutRequest{{0, 0}, Flow::Below, 0, 0, false, Caption::None} << kMixed
            << Spots{{0, 0, {0, 0}}, {0, 50, {3, 0}}, {0, 130, {8, 0}}};
        // With the gap, a top of 60 starts row 4 exactly: a corner on a boundary belongs to the
        // cell that starts there.
        QTest::newRow("below with a gap of 10")
            << LayoutRequest{{0, 0}, Flow::Below, 0, 10, false, Caption::None} << kMixed
            << Spots{{0, 0, {0, 0}}, {0, 60, {4, 0}}, {0, 150, {10, 0}}};
        // The first row's tallest picture is 40 high, so the second row starts at 0 + 40 + 5 = 45.
        // That row's tallest is 50, so the third starts at 45 + 50 + 5 = 100.
        QTest::newRow("rows of three to the right: a new row below the tallest of the one before")
            << LayoutRequest{{0, 0}, Flow::Right, 3, 5, false, Caption::None} << kSeven
            << Spots{{0, 0, {0, 0}},   {15, 0, {0, 0}},  {50, 0, {0, 1}}, {0, 45, {3, 0}},
                     {55, 45, {3, 1}}, {75, 45, {3, 1}}, {0, 100, {6, 0}}};
        // The first column's widest picture is 30, so the second column starts at 35. That
        // column's widest is 50, so the third starts at 35 + 50 + 5 = 90.
        QTest::newRow("columns of three below: a new column right of the widest before")
            << LayoutRequest{{0, 0}, Flow::Below, 3, 5, false, Caption::None} << kSeven
            << Spots{{0, 0, {0, 0}},   {0, 25, {1, 0}},  {0, 70, {4, 0}}, {35, 0, {0, 0}},
                     {35, 20, {1, 0}}, {35, 75, {5, 0}}, {90, 0, {0, 1}}};
        // Column B grows to 100 + 4 = 104, putting the second picture at 48 + 104 = 152. Column C
        // would need only 40 + 4 = 44, so it keeps 48 and the third picture lands at 200.
        QTest::newRow("one per cell to the right: each column grown to its picture and the gap")
            << LayoutRequest{{1, 1}, Flow::Right, 0, 4, true, Caption::None} << kMixed
            << Spots{{48, 15, {1, 1}}, {152, 15, {1, 2}}, {200, 15, {1, 3}}};
        // Each picture's row grows to the picture's height, and the caption row after it keeps 15.
        // That gives 50 + 15 = 65, then 65 + 80 + 15 = 160.
        QTest::newRow("one per cell below with captions below: every other row")
            << LayoutRequest{{0, 0}, Flow::Below, 0, 0, true, Caption::Below} << kMixed
            << Spots{{0, 0, {0, 0}}, {0, 65, {2, 0}}, {0, 160, {4, 0}}};
        // A column is as wide as its widest picture in any row. Column A holds widths 10, 50 and
        // 40, so it becomes 50, and with the 48-point caption column B the second picture sits at
        // 98. Column C holds 30 and 15 and keeps 48, giving 98 + 48 + 48 = 194.
        QTest::newRow("one per cell in rows of three with captions to the right")
            << LayoutRequest{{0, 0}, Flow::Right, 3, 0, true, Caption::Right} << kSeven
            << Spots{{0, 0, {0, 0}},   {98, 0, {0, 2}},   {194, 0, {0, 4}}, {0, 40, {1, 0}},
                     {98, 40, {1, 2}}, {194, 40, {1, 4}}, {0, 90, {2, 0}}};
    }

    void placesEachPicture() {
        QFETCH(LayoutRequest, request);
        QFETCH(std::vector<PictureSize>, pictures);
        QFETCH(Spots, expected);
        // A default grid has every row at 15 points and every column at 48.
        const LayoutPlan plan = planLayout(request, pictures, Grid());
        QCOMPARE(plan.pictures.size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const PlacedPicture& placed = plan.pictures[size_t(i)];
            // Positions are compared exactly, which works because every size and gap is a whole
            // number. Failure messages number pictures from 1.
            QVERIFY2(placed.left == expected[i].left && placed.top == expected[i].top,
                     qPrintable(QStringLiteral("picture %1 at (%2, %3)")
                                    .arg(i + 1)
                                    .arg(placed.left)
                                    .arg(placed.top)));
            QVERIFY2(placed.cell == expected[i].cell,
                     qPrintable(QStringLiteral("picture %1 in row %2, column %3")
                                    .arg(i + 1)
                                    .arg(placed.cell.row)
                                    .arg(placed.cell.column)));
        }
    }

    void growsRowsAndColumnsButNeverShrinksThem_data() {
        QTest::addColumn<LayoutRequest>("request");
        QTest::addColumn<Sizes>("rows");
        // In the first case, row 0 grows to the tallest picture, 80, plus the gap of 2, and column
        // 0 grows to 100 + 2. Column 1 needs only 42 and stays out of the plan.
        QTest::addColumn<Sizes>("columns");
        // Row 1 is already 200 points high, column C 300 points wide.
        QTest::newRow("to the right: one row, a column per picture")
            << LayoutRequest{{0, 0}, Flow::Right, 0, 2, true, Caption::None} << Sizes{{0, 82}}
            << Sizes{{0, 102}, {1, 48.0}};
        // Row 0 becomes 50 and row 2 becomes 30, while row 1 would need only 80 and keeps its 200.
        // The widest picture sets column 0 to 100.
        QTest::newRow("below: a row per picture, the taller row kept")
            << LayoutRequest{{0, 0}, Flow::Below, 0, 0, true, Caption::None}
            << Sizes{{0, 50}, {2, 30}} << Sizes{{0, 100}};
    }

    void growsRowsAndColumnsButNeverShrinksThem() {
        QFETCH(LayoutRequest, request);
        QFETCH(Sizes, rows);
        QFETCH(Sizes, columns);
        Grid grid;
        // Both of these are already larger than any picture needs, so the plan must leave them
        // out.
        grid.rows[1] = 200;
        grid.columns[2] = 300;
        const LayoutPlan plan = planLayout(request, kMixed, grid);
        // Only rows and columns that were smaller appear; 48 means "not grown" below.
        for (const auto& [row, height] : rows)
            QCOMPARE(plan.rowHeights.count(row) ? plan.rowHeights.at(row) : 48.0,
                     height == 48.0 ? 48.0 : height);
        for (const auto& [column, width] : columns)
            QCOMPARE(plan.columnWidths.count(column) ? plan.columnWidths.at(column) : 48.0, width);
        QVERIFY(!plan.rowHeights.count(1));
        QVERIFY(!plan.columnWidths.count(2));
    }

    void captionsGoBesideOrUnderTheirPicture_data() {
        QTest::addColumn<LayoutRequest>("request");
        QTest::addColumn<QList<Cell>>("captions");
        // When the pictures flow down from row 5 with a cell each, every picture keeps its own row
        // and its caption takes column B of that row.
        QTest::newRow("one per cell, captions to the right in the next column")
            << LayoutRequest{{4, 0}, Flow::Below, 0, 0, true, Caption::Right}
            << QList<Cell>{{4, 1}, {5, 1}, {6, 1}};
        // A caption goes one row below the row that holds the picture's bottom edge. Bottom edges
        // of 50, 80 and 30 lie in rows 3, 5 and 2 (30 sits exactly on row 2's start), giving
        // caption rows 4, 6 and 3.
        QTest::newRow("side by side, captions under each picture's bottom edge")
            << LayoutRequest{{0, 0}, Flow::Right, 0, 0, false, Caption::Below}
            << QList<Cell>{{4, 0}, {6, 2}, {3, 2}};
        // A caption goes one column right of the column that holds the picture's right edge. Right
        // edges of 100 and 140 lie in column 2 and 200 lies in column 4.
        QTest::newRow("side by side, captions right of each picture's right edge")
            << LayoutRequest{{0, 0}, Flow::Right, 0, 0, false, Caption::Right}
            << QList<Cell>{{0, 3}, {0, 3}, {0, 5}};
    }

    void captionsGoBesideOrUnderTheirPicture() {
        QFETCH(LayoutRequest, request);
        QFETCH(QList<Cell>, captions);
        const LayoutPlan plan = planLayout(request, kMixed, Grid());
        for (qsizetype i = 0; i < captions.size(); ++i) {
            // Every picture in these cases must have a caption.
            const auto& caption = plan.pictures[size_t(i)].caption;
            QVERIFY(caption.has_value());
            QVERIFY2(*caption == captions[i],
                     qPrintable(QStringLiteral("caption %1 in row %2, column %3")
                                    .arg(i + 1)
                                    .arg(caption->row)
                                    .arg(caption->column)));
        }
    }
};

QTEST_GUILESS_MAIN(TestPictureLayout)
#include "tst_picturelayout.moc"
