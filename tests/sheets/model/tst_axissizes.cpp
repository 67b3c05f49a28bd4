// Sizes along a sheet's axis: ranges stay ranges, and offsets agree with adding sizes one by one.
#include "sheets/model/AxisSizes.h"

#include <QtTest>

using namespace tamblor::sheets;

namespace {

// One call to AxisSizes::set: every index from first to last, both included, gets size.
struct Setting {
    int first, last;
    double size;
};

} // namespace

// Registered so that a list of settings can be a QTest data column.
Q_DECLARE_METATYPE(std::vector<Setting>)

class AxisSizesTest : public QObject {
    Q_OBJECT

    static constexpr int kCount = 60;

    // The sizes as a plain list, index by index.
    static std::vector<double> reference(const std::vector<Setting>& settings, double fallback) {
        // Later settings overwrite earlier ones index by index. Ranges are clipped to 0..kCount-1,
        // so {50, 500, 9} writes indices 50 to 59 only.
        std::vector<double> sizes(kCount, fallback);
        for (const Setting& s : settings)
            for (int i = std::max(0, s.first); i <= std::min(s.last, kCount - 1); ++i)
                sizes[size_t(i)] = s.size;
        return sizes;
    }

private slots:
    // 16384 columns, default 48, are all set to 30, which must leave one run. offsetOf(16383) = 30
    // × 16383 = 491490. Offset 300001 lies 1 point into index 10000.
    void aWholeSheetWideRangeIsOneEntry() {
        AxisSizes columns(16384, 48);
        columns.set(0, 16383, 30);
        QCOMPARE(columns.runs().size(), size_t(1));
        QCOMPARE(columns.size(16383), 30.0);
        QCOMPARE(columns.offsetOf(16383), 30.0 * 16383);
        QCOMPARE(columns.locate(30.0 * 10000 + 1).index, 10000);
    }

    void agreesWithSizesAddedOneByOne_data() {
        QTest::addColumn<std::vector<Setting>>("settings");
        // The number of runs the axis must store after all the settings; stretches left at the
        // default size are not counted, as the ascending row's three ranges with gaps show.
        QTest::addColumn<int>("runs");
        QTest::newRow("one index") << std::vector<Setting>{{3, 3, 30}} << 1;
        QTest::newRow("ranges given in ascending order")
            << std::vector<Setting>{{0, 4, 10}, {8, 9, 0}, {20, 59, 25}} << 3;
        QTest::newRow("neighbours of one size merge")
            << std::vector<Setting>{{2, 4, 12}, {5, 7, 12}, {0, 1, 12}} << 1;
        QTest::newRow("a range set inside a wider one splits it")
            << std::vector<Setting>{{0, 40, 20}, {10, 12, 5}} << 3;
        // {5, 25, 0} leaves 0..4 at 20, 5..25 at 0 and 26..30 at 40, which is three runs.
        QTest::newRow("a range over the ends of two others trims both")
            << std::vector<Setting>{{0, 10, 20}, {20, 30, 40}, {5, 25, 0}} << 3;
        QTest::newRow("a range over others replaces them")
            << std::vector<Setting>{{3, 4, 20}, {8, 9, 40}, {0, 59, 7}} << 1;
        // Index 2 (size 90) lies between two hidden runs of size 0. The sizes differ, so nothing
        // merges and four runs remain.
        QTest::newRow("hidden indices between sized ones")
            << std::vector<Setting>{{1, 1, 0}, {2, 2, 90}, {3, 5, 0}, {30, 31, 0}} << 4;
        QTest::newRow("a range beyond the axis's end is cut at it")
            << std::vector<Setting>{{50, 500, 9}} << 1;
    }
    void agreesWithSizesAddedOneByOne() {
        QFETCH(std::vector<Setting>, settings);
        QFETCH(int, runs);
        AxisSizes axis(kCount, 15);
        for (const Setting& s : settings)
            axis.set(s.first, s.last, s.size);
        QCOMPARE(int(axis.runs().size()), runs);
        const std::vector<double> sizes = reference(settings, 15);
        double offset = 0;
        for (int i = 0; i < kCount; ++i) {
            QCOMPARE(axis.size(i), sizes[size_t(i)]);
            QCOMPARE(axis.offsetOf(i), offset);
            // Indices of size 0 take no room, so locate is only checked for indices that have a
            // size.
            if (sizes[size_t(i)] > 0) {
                // Its start and a point inside it are found in it; hidden indices never are.
                QCOMPARE(axis.locate(offset).index, i);
                const auto inside = axis.locate(offset + sizes[size_t(i)] * 0.5);
                QCOMPARE(inside.index, i);
                QCOMPARE(inside.offset, sizes[size_t(i)] * 0.5);
            }
            offset += sizes[size_t(i)];
        }
        // Past the end, locate gives the last index with an offset larger than its size, so
        // offsetOf plus that offset rebuilds the position asked for.
        const auto beyond = axis.locate(offset + 1000);
        QCOMPARE(beyond.index, kCount - 1);
        QCOMPARE(axis.offsetOf(beyond.index) + beyond.offset, offset + 1000);
    }

    // Row 10 has size 40 and the rest have the default 15, so offsetOf(20) is 19 × 15 + 40 = 325.
    // After setDefaultSize(20) it becomes 420, and 239 falls inside row 10, which spans 200 to
    // 240.
    void aNewDefaultSizeMovesTheOffsets() {
        AxisSizes rows(100, 15);
        rows.set(10, 10, 40);
        QCOMPARE(rows.offsetOf(20), 15.0 * 19 + 40);
        rows.setDefaultSize(20);
        QCOMPARE(rows.offsetOf(20), 20.0 * 19 + 40);
        QCOMPARE(rows.locate(20.0 * 10 + 39).index, 10);
    }
};

QTEST_APPLESS_MAIN(AxisSizesTest)
#include "tst_axissizes.moc"
