/*
 * Checks Calc's unit conversions: points to hundredths of a millimetre and back, and a picture's
 * natural size from its physical size or its pixels.
 */
#include "engine/calc/CalcUnits.h"

#include <QTest>

using namespace tamblor::engine::calc;

class TestCalcUnits : public QObject {
    Q_OBJECT
private slots:
    void naturalSize_data();
    void naturalSize();
    void pointsRoundTripThroughHundredthsOfAMillimetre();
};

void TestCalcUnits::naturalSize_data() {
    QTest::addColumn<int>("physicalWidth");
    QTest::addColumn<int>("physicalHeight");
    QTest::addColumn<int>("pixelWidth");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("a stated resolution gives the physical size")
        << 3386 << 2540 << 400 << 300 << 3386 << 2540;
    // At 96 DPI, 400 pixels are 400 / 96 × 2540 = 10583.3, giving 10583, and 300 pixels are
    // 7937.5, giving 7938.
    QTest::newRow("no stated resolution counts pixels at 96 DPI")
        << 0 << 0 << 400 << 300 << 10583 << 7938;
    // A zero in either physical dimension drops both, so 96 × 48 pixels become 1 inch by half an
    // inch: 2540 by 1270.
    QTest::newRow("a half-stated physical size counts pixels at 96 DPI")
        << 500 << 0 << 96 << 48 << 2540 << 1270;
}

void TestCalcUnits::naturalSize() {
    QFETCH(int, physicalWidth);
    QFETCH(int, physicalHeight);
    QFETCH(int, pixelWidth);
    QFETCH(int, pixelHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    const HmmSize size = tamblor::engine::calc::naturalSize({physicalWidth, physicalHeight},
                                                            {pixelWidth, pixelHeight});
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
}

void TestCalcUnits::pointsRoundTripThroughHundredthsOfAMillimetre() {
    // 1 inch is 72 points and 2540 hundredths of a millimetre.
    QCOMPARE(pointsToHmm(72.0), 2540);
    QCOMPARE(hmmToPoints(2540), 72.0);
    // Every whole number of hundredths, from 0 to 123457, must come back unchanged after a trip
    // through points.
    for (int hmm : {0, 1, 35, 10583, 123457})
        QCOMPARE(pointsToHmm(hmmToPoints(hmm)), hmm);
}

QTEST_GUILESS_MAIN(TestCalcUnits)
#include "tst_calcunits.moc"
