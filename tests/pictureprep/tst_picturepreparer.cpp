/*
 * Checks PicturePreparer, which decides whether a picture file is inserted as it is or as a
 * prepared copy in the copies folder. Each test function gets a new temporary folder from init,
 * and the preparer helper builds a preparer on it with a pixel limit and a reader. The tests check
 * which formats become JPEG or PNG copies, that copies keep their size in points, orientation and
 * transparency, and that originals are never changed. They also check that nothing is copied for
 * SVG drawings, damaged files, pictures already small enough or formats the reader handles itself.
 */
#include "pictureprep/ExifBlock.h"
#include "pictureprep/JpegCodec.h"
#include "pictureprep/PicturePreparer.h"
#include "sheets/model/ImageProbe.h"
#include "tests/pictureprep/PictureFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor::pictureprep;
using namespace tamblor::testing;
using tamblor::pictureoptions::ShrinkOptions;
using tamblor::sheets::ImageInfo;
using tamblor::sheets::probeImage;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

ImageInfo probeFile(const QString& path) {
    return probeImage(fileBytes(path));
}

// Decides the format from the first bytes, not the name, because copies keep the sheet's file name
// even when the format changes.
QString contentFormat(const QString& path) {
    const QByteArray head = fileBytes(path).left(8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpeg");
    if (head.startsWith("\x89PNG"))
        return QStringLiteral("png");
    return QStringLiteral("other");
}

// The tolerance is relative, so an expected value of zero needs an exact match.
bool near(double actual, double expected, double relative) {
    return std::abs(actual - expected) <= std::abs(expected) * relative;
}

// The colour at the middle of a picture file is the mark, give or take lossy compression.
bool showsMarkInTheMiddle(const QString& path) {
    const QImage image(path);
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    // The mark has no green, so green only needs to be near zero.
    return std::abs(middle.red() - kMark.red()) < 40 && middle.green() < 40 &&
           std::abs(middle.blue() - kMark.blue()) < 40;
}

} // namespace

class PicturePreparerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_copies;

    // The pixel limit defaults to 300 pixels. Shrinking tests expect the copy's longer side to
    // come out exactly at that limit.
    PicturePreparer preparer(bool shrink, int maxPixels = 300,
                             PictureReader reader = PictureReader::Package) {
        return PicturePreparer(ShrinkOptions{shrink, maxPixels, 85}, m_copies, reader);
    }

private slots:
    // Qt calls init before every test function, so each one starts with an empty copies folder of
    // its own.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_copies = m_dir->filePath("copies");
        QDir().mkpath(m_copies);
    }

    void shrinksLargePicturesKeepingTheirSizeInTheSheet_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a JPEG photo becomes a smaller JPEG")
            << "photo.jpg" << photoImage(800, 600) << QByteArray("JPEG") << 72 << "jpeg";
        QTest::newRow("a PNG with transparency stays a PNG, transparent")
            << "cut-out.png" << drawingImage(800, 600, true) << QByteArray("PNG") << 96 << "png";
        QTest::newRow("a GIF with transparency becomes a PNG, transparent")
            << "sticker.gif" << cutOutPhotoImage(600, 800) << QByteArray("GIF") << 96 << "png";
        QTest::newRow("a BMP photo becomes a JPEG")
            << "scan.bmp" << photoImage(600, 800) << QByteArray("BMP") << 150 << "jpeg";
        QTest::newRow("a TIFF photo becomes a JPEG")
            << "print.tif" << photoImage(900, 500) << QByteArray("TIFF") << 300 << "jpeg";
        QTest::newRow("a PNG drawing stays a PNG")
            << "plan.png" << drawingImage(1200, 900, false) << QByteArray("PNG") << 96 << "png";
        QTest::newRow("a PNG photo becomes a JPEG")
            << "shot.png" << photoImage(800, 600) << QByteArray("PNG") << 96 << "jpeg";
    }
    void shrinksLargePicturesKeepingTheirSizeInTheSheet() {
        QFETCH(QString, name);
        QFETCH(QImage, image);
        QFETCH(QByteArray, format);
        QFETCH(int, dpi);
        QFETCH(QString, stored);
        const QString original = saveImage(image, m_dir->filePath(name), format.constData(), dpi);
        QVERIFY(!original.isEmpty());
        const QByteArray before = checksum(original);
        const ImageInfo natural = probeFile(original);

        const PreparedPicture prepared = preparer(true).prepare(original, 7);

        QVERIFY2(prepared.copy, qPrintable(prepared.problem));
        QVERIFY(prepared.path.startsWith(m_copies + "/"));
        QCOMPARE(QFileInfo(prepared.path).fileName(), name); // the name the sheet shows
        QCOMPARE(contentFormat(prepared.path), stored);
        const ImageInfo copy = probeFile(prepared.path);
        // The 800 x 600 photo is shrunk so its longer side is 300 pixels, giving 300 x 225.
        QCOMPARE(qMax(copy.pixelWidth, copy.pixelHeight), 300);
        // The size the run gives it, and the size the copy itself says.
        QCOMPARE(prepared.widthPoints, natural.widthPoints);
        QCOMPARE(prepared.heightPoints, natural.heightPoints);
        // The copy must state a resolution that keeps its size in points. For an 800 x 600 photo
        // at 72 dpi, that is 800 points across, so the 300-pixel copy must claim 300 * 72 / 800 =
        // 27 dpi.
        QVERIFY2(near(copy.widthPoints, natural.widthPoints, 1e-3),
                 qPrintable(QString::number(copy.widthPoints)));
        QVERIFY2(near(copy.heightPoints, natural.heightPoints, 1e-3),
                 qPrintable(QString::number(copy.heightPoints)));
        QVERIFY(QFileInfo(prepared.path).size() < QFileInfo(original).size());
        QCOMPARE(checksum(original), before);
        // Transparent corners stay transparent.
        QCOMPARE(qAlpha(QImage(prepared.path).pixel(0, 0)), qAlpha(image.pixel(0, 0)));
    }

    void insertsOriginalsWhenNothingIsToBeDone_data() {
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<int>("maxPixels");
        QTest::newRow("smaller pictures off") << false << 300;
        // The 800 x 600 photo already fits within an 800-pixel limit, so no copy is needed.
        QTest::newRow("a picture no larger than the limit") << true << 800;
    }
    void insertsOriginalsWhenNothingIsToBeDone() {
        QFETCH(bool, shrink);
        QFETCH(int, maxPixels);
        const QString original = saveImage(photoImage(800, 600), m_dir->filePath("p.jpg"), "JPEG");
        const PreparedPicture prepared = preparer(shrink, maxPixels).prepare(original, 1);
        QCOMPARE(prepared.path, original);
        QVERIFY(!prepared.copy);
        QVERIFY(QDir(m_copies).isEmpty());
    }

    // The decoded width is the smallest of 1/2, 1/4 and 1/8 of 4000 that is still at least the
    // target. 999 takes a quarter (1000), since an eighth (500) is too small. 2001 gets the full
    // size, because half (2000) falls short.
    void decodesJpegsReducedWhileDecoding_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("1600 of 4000: halved") << 1600 << QSize(2000, 1500);
        QTest::newRow("1000 of 4000: a quarter, just enough") << 1000 << QSize(1000, 750);
        QTest::newRow("999 of 4000: a quarter") << 999 << QSize(1000, 750);
        QTest::newRow("300 of 4000: an eighth") << 300 << QSize(500, 375);
        QTest::newRow("2001 of 4000: in full") << 2001 << QSize(4000, 3000);
    }
    void decodesJpegsReducedWhileDecoding() {
        QFETCH(int, target);
        QFETCH(QSize, decoded);
        // Static, so the large JPEG is encoded once for all rows.
        static const QByteArray jpeg = encodeJpeg(photoImage(4000, 3000), 90, QByteArray());
        const ScaledJpeg out = decodeJpegScaled(jpeg, target);
        QCOMPARE(out.image.size(), decoded);
        QCOMPARE(out.fullWidth, 4000);
        QCOMPARE(out.fullHeight, 3000);
    }

    void keepsTheExifOrientationInTheCopy_data() {
        QTest::addColumn<int>("orientation");
        // Each of the eight orientation values is written into the EXIF block and must come back
        // unchanged in the copy.
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("orientation %d", o) << o;
    }
    void keepsTheExifOrientationInTheCopy() {
        QFETCH(int, orientation);
        const QString original = m_dir->filePath("turned.jpg");
        QFile file(original);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encodeJpeg(photoImage(640, 480), 95, makeExifBlock(orientation, 72, 72)));
        file.close();
        const PreparedPicture prepared = preparer(true).prepare(original, 1);
        QVERIFY(prepared.copy);
        QCOMPARE(prepared.orientation, orientation);
        const QByteArray copy = fileBytes(prepared.path);
        // The copy's EXIF data is found by searching for its header; exifOrientation is given the
        // bytes from there on.
        const qsizetype exif = copy.indexOf(QByteArray("Exif\0\0", 6));
        QVERIFY(exif > 0);
        QCOMPARE(exifOrientation(copy.mid(exif)), orientation);
        // 640 pixels at 72 dpi is 640 points.
        QVERIFY(near(probeFile(prepared.path).widthPoints, 640 * 72.0 / 72, 1e-6));
    }

    void storesNewFormatsAsJpegOrPngAtTheirNaturalSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QSizeF>("natural");
        // makeForeign saves its PNG source at 96 dpi, so 320 x 240 pixels is 240 x 180 points, and
        // 200 x 100 is 150 x 75.
        QTest::newRow("a HEIC photo as a JPEG")
            << "photo.heic" << photoImage(320, 240) << "jpeg" << QSizeF(240, 180);
        QTest::newRow("an AVIF photo as a JPEG")
            << "photo.avif" << photoImage(320, 240) << "jpeg" << QSizeF(240, 180);
        QTest::newRow("an AVIF with transparency as a PNG")
            << "cut-out.avif" << drawingImage(200, 100, true) << "png" << QSizeF(150, 75);
        QTest::newRow("a lossy WebP photo as a JPEG")
            << "photo.webp" << photoImage(320, 240) << "jpeg" << QSizeF(240, 180);
        QTest::newRow("a lossless WebP with transparency as a PNG")
            << "cut-out.webp" << drawingImage(200, 100, true) << "png" << QSizeF(150, 75);
    }
    void storesNewFormatsAsJpegOrPngAtTheirNaturalSize() {
        QFETCH(QString, name);
        QFETCH(QImage, image);
        QFETCH(QString, stored);
        QFETCH(QSizeF, natural);
        const QString original = makeForeign(m_dir->path(), name, image);
        QVERIFY2(!original.isEmpty(), "the encoder of tools/debian-packages.txt is missing");
        const QByteArray before = checksum(original);

        // Shrinking is off, yet these formats are still copied, because the package cannot hold
        // them.
        const PreparedPicture prepared = preparer(false).prepare(original, 3);

        QVERIFY2(prepared.copy, qPrintable(prepared.problem));
        QCOMPARE(contentFormat(prepared.path), stored);
        QVERIFY(near(prepared.widthPoints, natural.width(), 1e-6));
        QVERIFY(near(prepared.heightPoints, natural.height(), 1e-6));
        const ImageInfo copy = probeFile(prepared.path);
        QVERIFY2(near(copy.widthPoints, natural.width(), 2e-3),
                 qPrintable(QString::number(copy.widthPoints)));
        QVERIFY2(near(copy.heightPoints, natural.height(), 2e-3),
                 qPrintable(QString::number(copy.heightPoints)));
        // Both picture makers paint the mark at the centre, so this shows the pixels were
        // converted and not only the header.
        QVERIFY(showsMarkInTheMiddle(prepared.path));
        if (stored == "png")
            QCOMPARE(qAlpha(QImage(prepared.path).pixel(0, 0)), 0);
        QCOMPARE(checksum(original), before);
    }

    void givesCalcWhatItReadsItself_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("copied");
        QTest::newRow("WebP goes in as it is") << "photo.webp" << false;
        QTest::newRow("HEIC goes in as a JPEG copy") << "photo.heic" << true;
        QTest::newRow("AVIF goes in as a JPEG copy") << "photo.avif" << true;
    }
    // For the Calc reader WebP is passed through unchanged, while HEIC and AVIF still become JPEG
    // copies.
    void givesCalcWhatItReadsItself() {
        QFETCH(QString, name);
        QFETCH(bool, copied);
        const QString original = makeForeign(m_dir->path(), name, photoImage(320, 240));
        QVERIFY(!original.isEmpty());
        const PreparedPicture prepared =
            preparer(false, 300, PictureReader::Calc).prepare(original, 1);
        QCOMPARE(prepared.copy, copied);
        QCOMPARE(prepared.path == original, !copied);
        if (copied) // LibreOffice is given the copy's true extension
            QCOMPARE(QFileInfo(prepared.path).suffix(), QStringLiteral("jpg"));
    }

    // Both applications draw SVG themselves; a drawing has no pixels to make fewer.
    void leavesSvgDrawingsToTheApplication_data() {
        QTest::addColumn<PictureReader>("reader");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("for the built-in application") << PictureReader::Package << false;
        QTest::newRow("for the built-in application, smaller pictures on")
            << PictureReader::Package << true;
        QTest::newRow("for Calc, smaller pictures on") << PictureReader::Calc << true;
    }
    void leavesSvgDrawingsToTheApplication() {
        QFETCH(PictureReader, reader);
        QFETCH(bool, smaller);
        // The 60 cm x 40 cm size would be large if measured in pixels, yet no copy is made for any
        // reader or shrink setting.
        const QString original = makeSvg(m_dir->filePath("drawing.svg"), "60cm", "40cm");
        const PreparedPicture prepared = preparer(smaller, 300, reader).prepare(original, 1);
        QVERIFY(!prepared.copy);
        QCOMPARE(prepared.path, original);
        QVERIFY(QDir(m_copies).isEmpty());
    }

    void leavesDamagedPicturesToTheApplication() {
        const QString original = m_dir->filePath("broken.jpg");
        QFile file(original);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts like a JPEG, as contentFormat tests it, but the rest is filler. The
        // preparer must then hand back the original path rather than a copy.
        file.write(QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'x'));
        file.close();
        const PreparedPicture prepared = preparer(true).prepare(original, 1);
        QCOMPARE(prepared.path, original);
        QVERIFY(!prepared.copy);
    }
};

QTEST_MAIN(PicturePreparerTest)
#include "tst_picturepreparer.moc"
