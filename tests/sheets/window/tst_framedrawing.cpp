/*
 * Checks that frameDrawing, given the box a picture is shown in and a PictureFrame's rotation and
 * flips, returns a frame rectangle and a transform that place the image turned and mirrored in
 * that box. Each data row pairs a turn and mirror combination with the box corner where the
 * image's own top-left corner must land. The test maps the frame's top-left through the transform
 * and compares it with that corner. It then maps the whole frame and requires it to cover exactly
 * the box.
 */
#include "sheets/window/FrameDrawing.h"

#include <QTest>

using namespace tamblor::sheets;
using namespace tamblor::sheets::window;

class TestFrameDrawing : public QObject {
    Q_OBJECT
private slots:
    // A picture shown in a 30 x 20 box at (100, 50): where its image's top-left corner is drawn.
    void drawsTheImageTurnedAndMirroredIntoItsBox_data() {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("flipHorizontal");
        QTest::addColumn<bool>("flipVertical");
        QTest::addColumn<QPointF>("imageTopLeft");
        QTest::newRow("unturned, at the box's top-left")
            << 0.0 << false << false << QPointF(100, 50);
        // The box's corners are (100, 50), (130, 50), (130, 70) and (100, 70), since it is 30 wide
        // and 20 high; each row expects one of them.
        QTest::newRow("mirrored, at the top-right") << 0.0 << true << false << QPointF(130, 50);
        QTest::newRow("half turned, at the bottom-right")
            << 180.0 << false << false << QPointF(130, 70);
        QTest::newRow("flipped, at the bottom-left") << 0.0 << false << true << QPointF(100, 70);
        QTest::newRow("mirrored and turned left, at the top-left")
            << 270.0 << true << false << QPointF(100, 50);
        QTest::newRow("turned right, at the top-right")
            << 90.0 << false << false << QPointF(130, 50);
        QTest::newRow("mirrored and turned right, at the bottom-right")
            << 90.0 << true << false << QPointF(130, 70);
        QTest::newRow("turned left, at the bottom-left")
            << 270.0 << false << false << QPointF(100, 70);
    }
    void drawsTheImageTurnedAndMirroredIntoItsBox() {
        QFETCH(double, rotation);
        QFETCH(bool, flipHorizontal);
        QFETCH(bool, flipVertical);
        QFETCH(QPointF, imageTopLeft);
        PictureFrame frame;
        frame.rotation = rotation;
        frame.flipHorizontal = flipHorizontal;
        frame.flipVertical = flipVertical;
        const QRectF shown(100, 50, 30, 20);
        const FrameDrawing drawing = frameDrawing(shown, frame);
        // The image's top-left is the frame's top-left taken through the transform, so this shows
        // where turning and mirroring moved it.
        const QPointF corner = drawing.transform.map(drawing.frame.topLeft());
        // A tolerance rather than exact equality, because a turn by 90, 180 or 270 degrees can
        // leave tiny floating-point residues; on failure the actual corner is printed.
        QVERIFY2(QLineF(corner, imageTopLeft).length() < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        // The whole image covers exactly the box.
        QCOMPARE(drawing.transform.mapRect(drawing.frame), shown);
    }
};

QTEST_GUILESS_MAIN(TestFrameDrawing)
#include "tst_framedrawing.moc"
