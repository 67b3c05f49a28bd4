/*
 * Tests that the EXIF orientation reader returns the stored value 1 to 8 from a whole JPEG, from a
 * bare TIFF block in either byte order, and from TIFF files that Qt writes with each
 * transformation. Every malformed, missing or unreadable input must read as 1, the picture as
 * stored. The test bytes come from the helpers in tests/OrientedPicture.h. The last test checks
 * turnForOrientation against Qt: the turn it returns, applied as a mirror and then a rotation,
 * must show the marked corner where Qt's auto-transforming JPEG reader shows it.
 */
#include "pictureoptions/ExifOrientation.h"
#include "tests/OrientedPicture.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tamblor::pictureoptions;

class TestExifOrientation : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before each test function, so each one gets a new empty temporary
    // directory; replacing the pointer destroys the previous directory.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Eight orientations in two byte orders give sixteen rows.
    void readsEveryOrientationInBothByteOrders_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("bigEndian");
        for (int o = 1; o <= 8; ++o) {
            QTest::addRow("orientation %d, little-endian", o) << o << false;
            QTest::addRow("orientation %d, big-endian", o) << o << true;
        }
    }
    void readsEveryOrientationInBothByteOrders() {
        QFETCH(int, orientation);
        QFETCH(bool, bigEndian);
        // The same value must come back whether the EXIF data sits inside a whole JPEG or is
        // passed as the bare TIFF block, so the reader has to accept both.
        QCOMPARE(exifOrientation(orientedJpeg(orientation, 60, 40, bigEndian)), orientation);
        QCOMPARE(exifOrientation(exifTiff(orientation, bigEndian)), orientation);
    }

    void readsTheOrientationATiffWriterStored_data() {
        QTest::addColumn<int>("transformation");
        QTest::addColumn<int>("orientation");
        // Each row pairs a Qt transformation with the orientation a TIFF writer is expected to
        // store for it; for example, a clockwise quarter turn is 6 and a counter-clockwise one is
        // 8.
        QTest::newRow("none is 1") << int(QImageIOHandler::TransformationNone) << 1;
        QTest::newRow("mirrored is 2") << int(QImageIOHandler::TransformationMirror) << 2;
        QTest::newRow("turned half way is 3") << int(QImageIOHandler::TransformationRotate180) << 3;
        QTest::newRow("flipped is 4") << int(QImageIOHandler::TransformationFlip) << 4;
        QTest::newRow("flipped and turned right is 5")
            << int(QImageIOHandler::TransformationFlipAndRotate90) << 5;
        QTest::newRow("turned right is 6") << int(QImageIOHandler::TransformationRotate90) << 6;
        QTest::newRow("mirrored and turned right is 7")
            << int(QImageIOHandler::TransformationMirrorAndRotate90) << 7;
        QTest::newRow("turned left is 8") << int(QImageIOHandler::TransformationRotate270) << 8;
    }
    void readsTheOrientationATiffWriterStored() {
        QFETCH(int, transformation);
        QFETCH(int, orientation);
        const QString path = m_dir->filePath(QStringLiteral("p.tif"));
        // Writing needs Qt's TIFF image plugin; if the plugin is missing, write fails and QVERIFY2
        // reports the writer's error text.
        QImageWriter writer(path, "tiff");
        writer.setTransformation(QImageIOHandler::Transformations(transformation));
        QVERIFY2(writer.write(markedPicture(30, 20)), qPrintable(writer.errorString()));
        QCOMPARE(exifOrientationOfFile(path), orientation);
    }

    void brokenOrMissingExifReadsAsStored_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Every row must read as 1. The damaged rows start from a valid block holding orientation
        // 6, so only the change made to it can explain the result.
        const QByteArray jpeg = orientedJpeg(0);
        const QByteArray good = exifApp1Body(exifTiff(6, false));
        QByteArray badMagic = good;
        badMagic[8] = 43;
        QByteArray farDirectory = good;
        farDirectory[10] = char(0xF0);
        QByteArray badType = good;
        badType[6 + 10 + 12 + 2] = 4; // LONG instead of SHORT
        QTest::newRow("a JPEG without EXIF") << jpeg;
        QTest::newRow("a PNG") << encoded(markedPicture(10, 10), "png");
        QTest::newRow("empty bytes") << QByteArray();
        QTest::newRow("the EXIF block cut inside its directory")
            << withApp1(jpeg, good.left(6 + 14));
        QTest::newRow("the EXIF block cut right after its name") << withApp1(jpeg, good.left(6));
        QTest::newRow("a byte order that is neither")
            << withApp1(jpeg, good.left(6) + "XX" + good.mid(8));
        QTest::newRow("a wrong TIFF number") << withApp1(jpeg, badMagic);
        QTest::newRow("a directory beyond the block") << withApp1(jpeg, farDirectory);
        QTest::newRow("an orientation of the wrong type") << withApp1(jpeg, badType);
        QTest::newRow("an orientation of 9") << orientedJpeg(9);
        QTest::newRow("an orientation of 0 in the block")
            << withApp1(jpeg, exifApp1Body(exifTiff(0, true)));
        QTest::newRow("garbage in the APP1 segment") << withApp1(jpeg, QByteArray(40, '\xAB'));
        // The literal is given an explicit length of 14, so its embedded zero bytes are kept
        // rather than ending the string.
        QTest::newRow("a segment length past the end") << QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF"
                                                                     "Exif\0\0MM",
                                                                     14);
        QTest::newRow("the file cut after its start marker") << jpeg.left(3);
    }
    void brokenOrMissingExifReadsAsStored() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(exifOrientation(bytes), 1);
    }

    void aFileThatCannotBeReadIsAsStored() {
        // The file is never created, so opening it fails and the result falls back to 1.
        QCOMPARE(exifOrientationOfFile(m_dir->filePath(QStringLiteral("missing.jpg"))), 1);
    }

    // Where the stored top-left corner appears once the turn is made, on a 3 x 2 picture.
    void eachTurnShowsTheStoredCornerWhereTheOrientationSays_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("shownCorner"); // 0/1 for left/right, top/bottom
        QTest::newRow("1 keeps it top-left") << 1 << QPoint(0, 0);
        QTest::newRow("2 puts it top-right") << 2 << QPoint(1, 0);
        QTest::newRow("3 puts it bottom-right") << 3 << QPoint(1, 1);
        QTest::newRow("4 puts it bottom-left") << 4 << QPoint(0, 1);
        QTest::newRow("5 keeps it top-left") << 5 << QPoint(0, 0);
        // A clockwise quarter turn carries the stored top-left corner to the top right, which is
        // why orientation 6 expects (1, 0).
        QTest::newRow("6 puts it top-right") << 6 << QPoint(1, 0);
        QTest::newRow("7 puts it bottom-right") << 7 << QPoint(1, 1);
        QTest::newRow("8 puts it bottom-left") << 8 << QPoint(0, 1);
    }
    void eachTurnShowsTheStoredCornerWhereTheOrientationSays() {
        QFETCH(int, orientation);
        QFETCH(QPoint, shownCorner);
        // What EXIF means by the orientation, done by Qt's reader on the marked JPEG.
        QByteArray jpeg = orientedJpeg(orientation, 60, 40);
        QBuffer buffer(&jpeg);
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoTransform(true);
        const QImage upright = reader.read();
        QVERIFY(!upright.isNull());
        // The 0/1 corner is scaled to the last column or row of the upright picture; for
        // orientation 6 the 60 x 40 picture stands as 40 x 60, so (1, 0) becomes pixel (39, 0).
        const QPoint expectedPixel(shownCorner.x() * (upright.width() - 1),
                                   shownCorner.y() * (upright.height() - 1));
        QVERIFY(QColor(upright.pixel(expectedPixel)).red() > 200);
        // The same by the turn: mirror, then turn clockwise about the centre.
        const Turn turn = turnForOrientation(orientation);
        QImage stored = markedPicture(60, 40);
        // QImage::transformed drops the shift that a rotation adds, so the result starts at the
        // origin and a quarter turn swaps width and height, which the size comparison then checks.
        QImage mine = stored.mirrored(turn.flipHorizontal, turn.flipVertical)
                          .transformed(QTransform().rotate(turn.degrees));
        QCOMPARE(mine.size(), upright.size());
        QVERIFY(QColor(mine.pixel(expectedPixel)).red() > 200);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestExifOrientation)
#include "tst_exiforientation.moc"
