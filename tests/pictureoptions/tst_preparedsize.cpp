/*
 * Checks prepareSize, which turns a picture's natural size in points, its orientation tag and
 * parsed size options into the size it is shown at, whether that counts as a resize, and the turn
 * and flips that make it upright. Each table row first runs its size text through parseSizeText
 * with its enlarge flag, then passes the result to prepareSize. Width and height must match within
 * 1e-9 points.
 */
#include "pictureoptions/PreparedSize.h"

#include <QTest>

using namespace tamblor::pictureoptions;

class TestPreparedSize : public QObject {
    Q_OBJECT
private slots:
    void bringsEachPictureToTheSizeAsked_data() {
        // Sizes in these rows are in points, 72 to the inch. So "w2in" asks for 144 points: a 400
        // x 300 landscape is scaled by 0.36 to 144 x 108.
        QTest::addColumn<QSizeF>("natural"); // points, as stored
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<bool>("resized");
        QTest::addColumn<int>("degrees");
        const QSizeF landscape(400, 300), portrait(300, 400), square(200, 200), tiny(12, 9);
        QTest::newRow("the natural size keeps a landscape as it is")
            << landscape << 1 << "natural" << false << true << landscape << false << 0;
        QTest::newRow("a width in inches shrinks a landscape")
            << landscape << 1 << "w2in" << false << true << QSizeF(144, 108) << true << 0;
        QTest::newRow("a width in inches shrinks a portrait")
            << portrait << 1 << "w2in" << false << true << QSizeF(144, 192) << true << 0;
        // 6 cm is 6 / 2.54 inches, times 72 points; the height keeps the 3:4 ratio, so it is 0.75
        // of the width.
        QTest::newRow("a width in centimetres")
            << landscape << 1 << "w6cm" << false << true
            << QSizeF(6 / 2.54 * 72, 6 / 2.54 * 72 * 0.75) << true << 0;
        // 200 px is taken at 96 to the inch, so 200 * 72 / 96 = 150 points tall, and the square
        // stays 150 wide.
        QTest::newRow("a height in pixels shrinks a square")
            << square << 1 << "h200px" << false << true << QSizeF(150, 150) << true << 0;
        QTest::newRow("a height in millimetres shrinks a landscape")
            << landscape << 1 << "h50.8mm" << false << true << QSizeF(192, 144) << true << 0;
        // The box is 144 x 144: the scale is min(144 / 400, 144 / 300) = 0.36, so the width
        // reaches the box first.
        QTest::newRow("fit inside a square box: the landscape's width decides")
            << landscape << 1 << "2x2in" << false << true << QSizeF(144, 108) << true << 0;
        QTest::newRow("fit inside a square box: the portrait's height decides")
            << portrait << 1 << "2x2in" << false << true << QSizeF(108, 144) << true << 0;
        // The box is 100 x 50 points: min(0.5, 0.25) = 0.25 scales 200 x 200 to 50 x 50.
        QTest::newRow("fit inside a wide box in points: a square's height decides")
            << square << 1 << "100x50pt" << false << true << QSizeF(50, 50) << true << 0;
        QTest::newRow("a tiny picture is not enlarged to fit")
            << tiny << 1 << "2x2in" << false << true << tiny << false << 0;
        // With enlargement the 12 x 9 picture scales by min(144 / 12, 144 / 9) = 12 to 144 x 108.
        QTest::newRow("a tiny picture is enlarged to fit when allowed")
            << tiny << 1 << "2x2in" << true << true << QSizeF(144, 108) << true << 0;
        QTest::newRow("a tiny picture is enlarged to a width when allowed")
            << tiny << 1 << "w2in" << true << true << QSizeF(144, 108) << true << 0;
        QTest::newRow("a tiny picture keeps its size for a larger height")
            << tiny << 1 << "h2in" << false << true << tiny << false << 0;
        QTest::newRow("allowing enlargement still shrinks a large picture")
            << landscape << 1 << "h1in" << true << true << QSizeF(96, 72) << true << 0;
        QTest::newRow("a width equal to the natural one is no resize")
            << landscape << 1 << "w400pt" << false << true << landscape << false << 0;
        // Orientation 6 gives a 90 degree turn. With the natural size the sides are only swapped,
        // and that is not counted as a resize.
        QTest::newRow("a photo turned right shows its sides swapped")
            << landscape << 6 << "natural" << false << true << portrait << false << 90;
        // The width applies to the upright 300 x 400 picture: 144 / 300 = 0.48, so the height is
        // 192.
        QTest::newRow("a photo turned right takes the width as its upright width")
            << landscape << 6 << "w2in" << false << true << QSizeF(144, 192) << true << 90;
        QTest::newRow("a photo turned left fits by its upright height")
            << landscape << 8 << "2x2in" << false << true << QSizeF(108, 144) << true << 270;
        QTest::newRow("a photo upside down keeps its sides")
            << landscape << 3 << "natural" << false << true << landscape << false << 180;
        // With upright false the turn is 0 and the stored 400 x 300 sides are used as they are.
        QTest::newRow("not upright, the orientation is ignored")
            << landscape << 6 << "w2in" << false << false << QSizeF(144, 108) << true << 0;
        // A zero-area picture is left as it is even when enlargement is allowed, so no ratio is
        // taken from a zero side.
        QTest::newRow("a picture without area stays as it is")
            << QSizeF(0, 0) << 1 << "w2in" << true << true << QSizeF(0, 0) << false << 0;
    }
    void bringsEachPictureToTheSizeAsked() {
        QFETCH(QSizeF, natural);
        QFETCH(int, orientation);
        QFETCH(QString, size);
        QFETCH(bool, enlarge);
        QFETCH(bool, upright);
        QFETCH(QSizeF, shown);
        QFETCH(bool, resized);
        QFETCH(int, degrees);
        const auto options = parseSizeText(size, enlarge);
        // Every size text in the table must parse, or the row fails here before prepareSize is
        // reached.
        QVERIFY(options);
        const PreparedSize prepared =
            prepareSize(natural.width(), natural.height(), orientation, *options, upright);
        QVERIFY2(qAbs(prepared.width - shown.width()) < 1e-9,
                 qPrintable(QString::number(prepared.width)));
        QVERIFY2(qAbs(prepared.height - shown.height()) < 1e-9,
                 qPrintable(QString::number(prepared.height)));
        QCOMPARE(prepared.resized, resized);
        QCOMPARE(prepared.turn.degrees, degrees);
    }

    void theFlipsFollowTheOrientation_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("flipHorizontal");
        QTest::addColumn<bool>("flipVertical");
        QTest::newRow("1 is not flipped") << 1 << false << false;
        QTest::newRow("2 is mirrored") << 2 << true << false;
        QTest::newRow("4 is flipped") << 4 << false << true;
        QTest::newRow("5 is mirrored, then turned") << 5 << true << false;
        QTest::newRow("7 is mirrored, then turned") << 7 << true << false;
    }
    // Uses default SizeOptions and a 40 x 30 picture, so only the orientation changes the flips.
    // The last check requires that the defaults never resize.
    void theFlipsFollowTheOrientation() {
        QFETCH(int, orientation);
        QFETCH(bool, flipHorizontal);
        QFETCH(bool, flipVertical);
        const PreparedSize prepared = prepareSize(40, 30, orientation, SizeOptions{}, true);
        QCOMPARE(prepared.turn.flipHorizontal, flipHorizontal);
        QCOMPARE(prepared.turn.flipVertical, flipVertical);
        QVERIFY(!prepared.resized);
    }
};

QTEST_GUILESS_MAIN(TestPreparedSize)
#include "tst_preparedsize.moc"
