#include "engine/calc/CalcFrame.h"

#include <QTest>

using namespace tamblor::engine::calc;

// A 3000 x 2000 frame shown at (1000, 500) under each turn, as Calc holds it: Calc turns about
// the reference corner, so its position is where the turned unturned top-left corner went.
class TestCalcFrame : public QObject {
    Q_OBJECT
private slots:
    void framesShowWhereTheBoxSays_data() {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QSizeF>("frameSize");
        QTest::addColumn<QPointF>("reference");
        QTest::newRow("unturned, the frame is the box")
            << 0.0 << QSizeF(3000, 2000) << QPointF(1000, 500);
        // Shown 3000 x 2000 after a quarter turn: the frame is 2000 x 3000, its top-left corner
        // turned to the box's top-right.
        QTest::newRow("a quarter turn right starts at the box's top-right")
            << 90.0 << QSizeF(2000, 3000) << QPointF(4000, 500);
        QTest::newRow("a half turn starts at the box's bottom-right")
            << 180.0 << QSizeF(3000, 2000) << QPointF(4000, 2500);
        QTest::newRow("a quarter turn left starts at the box's bottom-left")
            << 270.0 << QSizeF(2000, 3000) << QPointF(1000, 2500);
    }
    void framesShowWhereTheBoxSays() {
        QFETCH(double, rotation);
        QFETCH(QSizeF, frameSize);
        QFETCH(QPointF, reference);
        const HmmBox shown{1000, 500, 3000, 2000};
        const HmmFrame frame = frameFor(shown, rotation);
        QVERIFY(qAbs(frame.x - reference.x()) < 1e-6 && qAbs(frame.y - reference.y()) < 1e-6);
        QCOMPARE(QSizeF(frame.width, frame.height), frameSize);
        const HmmBox back = shownBox(frame);
        QVERIFY(qAbs(back.left - 1000) < 1e-6 && qAbs(back.top - 500) < 1e-6);
        QCOMPARE(QSizeF(back.width, back.height), QSizeF(3000, 2000));
    }

    void rotateAngleCountsTheOtherWay_data() {
        QTest::addColumn<int>("angle");
        QTest::addColumn<double>("clockwise");
        QTest::newRow("none") << 0 << 0.0;
        QTest::newRow("a quarter counter-clockwise is 270 clockwise") << 9000 << 270.0;
        QTest::newRow("half") << 18000 << 180.0;
        QTest::newRow("three quarters counter-clockwise is 90 clockwise") << 27000 << 90.0;
        QTest::newRow("a small angle") << 150 << 358.5;
    }
    void rotateAngleCountsTheOtherWay() {
        QFETCH(int, angle);
        QFETCH(double, clockwise);
        QCOMPARE(clockwiseDegrees(angle), clockwise);
        QCOMPARE(rotateAngle(clockwise), angle);
        QCOMPARE(rotateAngle(clockwise - 720.0), angle);
    }
};

QTEST_GUILESS_MAIN(TestCalcFrame)
#include "tst_calcframe.moc"
