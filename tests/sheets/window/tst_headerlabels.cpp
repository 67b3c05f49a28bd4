// Which row numbers and column letters the headers draw: never overlapping, at any zoom.
#include "sheets/window/HeaderLabels.h"

#include <QtTest>

using namespace tamblor::sheets::window;

namespace {

// A screen of header cells along an axis: sizes in pixels, from index `first`.
std::vector<headerlabels::Cell> screen(const std::vector<double>& sizes, int first,
                                       double labelExtent) {
    // Cells are laid end to end from 3 px above the start, e.g. sizes {20, 20} from index 5 give
    // (5, -3, 20) and (6, 17, 20), each with the same label extent.
    std::vector<headerlabels::Cell> cells;
    double at = -3; // the first cell partly scrolled away
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        cells.push_back({first + int(i), at, sizes[i], labelExtent});
        at += sizes[i];
    }
    return cells;
}

} // namespace

class HeaderLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void theFontFollowsTheZoomDownToAReadableSize_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("pixels");
        // At 25 % and 50 % the scaled font would be smaller than the minimum, so fontPixels keeps
        // the minimum.
        QTest::newRow("25 % keeps the minimum") << 0.25 << headerlabels::kMinimumFontPixels;
        QTest::newRow("50 % keeps the minimum") << 0.5 << headerlabels::kMinimumFontPixels;
        QTest::newRow("100 % is the full size") << 1.0 << headerlabels::kFontPixelsAtFullSize;
        QTest::newRow("200 % doubles it") << 2.0 << 2 * headerlabels::kFontPixelsAtFullSize;
    }
    void theFontFollowsTheZoomDownToAReadableSize() {
        QFETCH(double, zoom);
        QFETCH(int, pixels);
        QCOMPARE(headerlabels::fontPixels(zoom), pixels);
        // The header band must stay taller than its font at every zoom, or the labels would be
        // clipped.
        QVERIFY(headerlabels::bandHeight(zoom) > pixels);
    }

    void labelsNeverOverlap_data() {
        QTest::addColumn<std::vector<double>>("sizes");
        QTest::addColumn<double>("labelExtent");
        QTest::addColumn<int>("step");
        // Default rows are 20 px at 100 %; row numbers are as high as the header font.
        const auto rows = [](double zoom, int count) {
            // At zoom z every row is 20 * z px, e.g. 5 px at 25 %; the counts give a screen of
            // about 2000 px at 25 % and 50 %, 1000 px at 100 % and 500 px at 200 %.
            return std::vector<double>(size_t(count), 20 * zoom);
        };
        const auto font = [](double zoom) { return double(headerlabels::fontPixels(zoom)); };
        // The step is the spacing of the labelled numbers: with step 5 only multiples of five are
        // drawn, since 5 px rows cannot each hold a font-high number.
        QTest::newRow("rows at 25 %: every fifth number") << rows(0.25, 400) << font(0.25) << 5;
        QTest::newRow("rows at 50 %: every second number") << rows(0.5, 200) << font(0.5) << 2;
        QTest::newRow("rows at 100 %: every number") << rows(1, 50) << font(1) << 1;
        QTest::newRow("rows at 200 %: every number") << rows(2, 25) << font(2) << 1;
        // Six digits at 5.5 px each give a 33 px label, wider than two 16 px cells, so only every
        // fifth number fits.
        QTest::newRow("six-digit row numbers across narrow columns at 25 %")
            << std::vector<double>(100, 16.0) << 6 * 5.5 << 5;
        // The 2 px rows force sparse labels (every tenth) even though the 80 px row could hold its
        // own label.
        QTest::newRow("tiny rows around a tall one")
            << std::vector<double>{2, 2, 2, 2, 80, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2} << 12.0 << 10;
        // Zero-sized cells are hidden rows; the loop below rejects any drawn cell whose extent is
        // not positive.
        QTest::newRow("hidden rows are never labelled")
            << std::vector<double>{20, 0, 0, 20, 0, 20} << 12.0 << 1;
    }
    void labelsNeverOverlap() {
        QFETCH(std::vector<double>, sizes);
        QFETCH(double, labelExtent);
        QFETCH(int, step);
        // Starting at index 99 994 makes the numbers shown 99 995 and up, six digits, as in a
        // sheet scrolled near its end.
        const auto cells = screen(sizes, 99'994, labelExtent);
        const std::vector<int> drawn = headerlabels::drawn(cells);
        QVERIFY(!drawn.empty());
        double lastEnd = -1e9;
        for (int i : drawn) {
            const auto& cell = cells[size_t(i)];
            // The number shown is the index plus one; it must be a multiple of the row's step.
            QVERIFY2((cell.index + 1) % step == 0, qPrintable(QString::number(cell.index + 1)));
            QVERIFY(cell.extent > 0);
            // Each label is centred in its cell and must begin at least kGap after the previous
            // label ends; lastEnd starts far below any start so the first label always passes.
            const double centre = cell.start + cell.extent / 2;
            QVERIFY2(
                centre - labelExtent / 2 >= lastEnd + headerlabels::kGap,
                qPrintable(QStringLiteral("label %1 overlaps the one before").arg(cell.index + 1)));
            lastEnd = centre + labelExtent / 2;
        }
        // Nothing that could be drawn is left out: every candidate left out overlaps a drawn one.
        if (step == 1)
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i].extent >= labelExtent + headerlabels::kGap)
                    QVERIFY(std::find(drawn.begin(), drawn.end(), int(i)) != drawn.end());
    }
};

// The functions tested are pure calculations, so no QApplication is created.
QTEST_APPLESS_MAIN(HeaderLabelsTest)
#include "tst_headerlabels.moc"
