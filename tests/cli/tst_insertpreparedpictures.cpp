/*
 * Checks "tamblor insert" when pictures are prepared before they go in, by running the command
 * through runCli into a fresh temporary folder for each data row. It reads the saved workbooks
 * back in three ways: placedInFile gives sizes, zipEntries gives stored media, and a
 * LibreOffice-to-PDF-to-PNG rendering shows whether the picture is actually drawn. One test
 * compares a plain insert with a --max-pixels copy of the same picture: the shown size must match,
 * the media must be smaller, and the source file must be left untouched. The other inserts formats
 * that need conversion and checks the natural size, the stored media suffixes and the rendering.
 */
#include "tests/cli/CliFixture.h"
#include "tests/pictureprep/PictureFiles.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// "tamblor insert" with pictures prepared before they go in: smaller copies with --max-pixels,
// and the formats a workbook cannot hold as they are (HEIC, AVIF, WebP) stored as JPEG or
// PNG copies; the saved workbooks read back, and drawn by LibreOffice.
using namespace tamblor;
using namespace tamblor::testing;

namespace {

// Sums the sizes of all entries under xl/media/. This is the measure used to show that the
// prepared copy takes less space than the plain insert.
qint64 mediaBytes(const QString& workbook) {
    qint64 total = 0;
    const auto entries = zipEntries(workbook);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it.key().startsWith("xl/media/"))
            total += it.value().bytes.size();
    }
    return total;
}

// Drops the 9-character prefix "xl/media/", leaving names such as "image1.jpeg" whose suffix is
// compared with the expected stored formats.
QStringList mediaNames(const QString& workbook) {
    QStringList names;
    for (const QString& name : zipEntries(workbook).keys()) {
        if (name.startsWith("xl/media/"))
            names.append(name.mid(9));
    }
    return names;
}

// How many pixels of a rendering show the mark colour.
int markedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Accepts a range rather than one exact colour (red and blue above 200, green below
            // 60), so pixels shifted by JPEG compression or by smoothing in the rendering still
            // count.
            if (c.red() > 200 && c.green() < 60 && c.blue() > 200)
                ++count;
        }
    }
    return count;
}

} // namespace

class InsertPreparedPicturesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The saved workbook's first page as LibreOffice prints it (headless, its own profile),
    // drawn by Ghostscript.
    QImage renderedByLibreOffice(const QString& workbook) {
        // Without soffice this returns a null image. The caller's QVERIFY2 then fails the row
        // rather than skipping it.
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            return QImage();
        QProcess convert;
        // LibreOffice takes its profile location as a file URL, so the local path is converted
        // first.
        convert.start(soffice,
                      {"-env:UserInstallation=" + QUrl::fromLocalFile(path("profile")).toString(),
                       "--headless", "--norestore", "--convert-to", "pdf", "--outdir",
                       path("rendered"), workbook});
        // Waits up to five minutes; on timeout the process is killed and the steps below still
        // run. A missing PDF then ends as a null image.
        if (!convert.waitForFinished(300000))
            convert.kill();
        // soffice names its output after the input's complete base name in the --outdir folder,
        // and the PNG reuses the same stem.
        const QString stem = path("rendered/" + QFileInfo(workbook).completeBaseName());
        QProcess draw;
        // Ghostscript renders only the first page, at 72 dpi, as a 24-bit RGB PNG.
        draw.start("gs", {"-q", "-sDEVICE=png16m", "-r72", "-dFirstPage=1", "-dLastPage=1", "-o",
                          stem + ".png", stem + ".pdf"});
        if (!draw.waitForFinished(120000))
            draw.kill();
        // A null image if Ghostscript failed or wrote nothing.
        return QImage(stem + ".png");
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void storesSmallerCopiesAtTheSameSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("dpi");
        // Each format comes with its own resolution, so the check that the shown size survives the
        // resize covers 72, 96, 150 and 300 dpi.
        QTest::newRow("a JPEG photo")
            << "photo.jpg" << photoImage(1200, 900) << QByteArray("JPEG") << 72;
        QTest::newRow("a PNG with transparency")
            << "cut-out.png" << cutOutPhotoImage(900, 1200) << QByteArray("PNG") << 96;
        QTest::newRow("a GIF") << "sticker.gif" << cutOutPhotoImage(800, 800) << QByteArray("GIF")
                               << 96;
        QTest::newRow("a BMP") << "scan.bmp" << photoImage(1000, 700) << QByteArray("BMP") << 150;
        QTest::newRow("a TIFF") << "print.tif" << photoImage(1000, 700) << QByteArray("TIFF")
                                << 300;
    }
    void storesSmallerCopiesAtTheSameSize() {
        QFETCH(QString, name);
        QFETCH(QImage, image);
        QFETCH(QByteArray, format);
        QFETCH(int, dpi);
        const QString original = saveImage(image, path("pics/" + name), format.constData(), dpi);
        QVERIFY(!original.isEmpty());
        // The checksum taken before the runs proves afterwards that preparing the copy never
        // rewrote the original.
        const QByteArray before = checksum(original);

        // The same picture goes in twice: once as it is, and once reduced to 400 pixels at quality
        // 80. Both must succeed.
        QCOMPARE(runCli({"insert", "-q", "-o", path("as-is.xlsx"), original}).status, 0);
        QCOMPARE(runCli({"insert", "-q", "--max-pixels", "400", "--quality", "80", "-o",
                         path("smaller.xlsx"), original})
                     .status,
                 0);

        const QList<Placed> asIs = placedInFile(path("as-is.xlsx"));
        const QList<Placed> smaller = placedInFile(path("smaller.xlsx"));
        QCOMPARE(smaller.size(), 1);
        QCOMPARE(smaller[0].name, asIs[0].name);
        // A PNG's resolution is whole dots per metre: within a twentieth of a percent.
        QVERIFY2(
            qAbs(smaller[0].width - asIs[0].width) <= asIs[0].width * 5e-4,
            qPrintable(QStringLiteral("%1 against %2").arg(smaller[0].width).arg(asIs[0].width)));
        // Same relative tolerance for the height as for the width.
        QVERIFY(qAbs(smaller[0].height - asIs[0].height) <= asIs[0].height * 5e-4);
        QVERIFY2(mediaBytes(path("smaller.xlsx")) < mediaBytes(path("as-is.xlsx")),
                 qPrintable(QString::number(mediaBytes(path("smaller.xlsx")))));
        QCOMPARE(checksum(original), before);
        // The pictures folder still holds only the original, so no prepared copy was left beside
        // it.
        QCOMPARE(QDir(path("pics")).entryList(QDir::Files), QStringList{name});
    }

    void insertsNewFormatsAtTheirNaturalSizeShownByLibreOffice_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QSizeF>("natural");
        // 240 by 180 points is 320 by 240 pixels at three quarters of a point each, that is, 96 to
        // the inch. The AVIF row's 400 by 300 pixels gives 300 by 225 points the same way.
        QTest::newRow("HEIC as a JPEG") << "photo.heic" << QStringList{"jpeg"} << QSizeF(240, 180);
        QTest::newRow("AVIF with transparency as a PNG")
            << "cut-out.avif" << QStringList{"png"} << QSizeF(300, 225);
        QTest::newRow("WebP as a JPEG") << "photo.webp" << QStringList{"jpeg"} << QSizeF(240, 180);
        QTest::newRow("SVG as itself beside a PNG of it")
            << "drawing.svg" << QStringList{"png", "svg"} << QSizeF(8 / 2.54 * 72, 6 / 2.54 * 72);
    }
    void insertsNewFormatsAtTheirNaturalSizeShownByLibreOffice() {
        QFETCH(QString, name);
        QFETCH(QStringList, stored);
        QFETCH(QSizeF, natural);
        QString original;
        if (name.endsWith(".svg"))
            original = makeSvg(path("pics/" + name), "8cm", "6cm");
        else if (name.startsWith("cut-out"))
            original = makeForeign(path("pics"), name, cutOutPhotoImage(400, 300));
        else
            original = makeForeign(path("pics"), name, photoImage(320, 240));
        // makeForeign and makeSvg return an empty path when the file could not be made.
        QVERIFY2(!original.isEmpty(), "an encoder of tools/debian-packages.txt is missing");
        const QString workbook = path(QFileInfo(name).completeBaseName() + ".xlsx");

        const CliResult result = runCli({"insert", "-o", workbook, original});
        QCOMPARE(result.status, 0);

        const QList<Placed> placed = placedInFile(workbook);
        QCOMPARE(placed.size(), 1);
        const QByteArray drawing = zipEntries(workbook).value("xl/drawings/drawing1.xml").bytes;
        // The descr attribute keeps the name of the original file, foreign extension included, not
        // the name of the stored copy.
        QVERIFY2(drawing.contains("descr=\"" + name.toUtf8() + "\""), drawing.constData());
        // Allows 0.2 percent, which is about half a point on 240.
        QVERIFY2(qAbs(placed[0].width - natural.width()) <= natural.width() * 2e-3,
                 qPrintable(QString::number(placed[0].width)));
        QVERIFY(qAbs(placed[0].height - natural.height()) <= natural.height() * 2e-3);
        QStringList suffixes;
        for (const QString& media : mediaNames(workbook))
            suffixes.append(QFileInfo(media).suffix());
        // Sorted so the comparison does not depend on the order of the zip entries; the expected
        // lists are already in alphabetical order.
        suffixes.sort();
        QCOMPARE(suffixes, stored);
        // The PNG is the picture; the SVG is named by the picture's extension for readers of it.
        QCOMPARE(drawing.contains("svgBlip"), stored.contains("svg"));

        const QImage rendered = renderedByLibreOffice(workbook);
        QVERIFY2(!rendered.isNull(), "LibreOffice drew nothing");
        // The picture itself is drawn, not a frame where it could not be read: its mark shows.
        QVERIFY2(markedPixels(rendered) > 100, qPrintable(QString::number(markedPixels(rendered))));
    }
};

QTEST_MAIN(InsertPreparedPicturesTest)
#include "tst_insertpreparedpictures.moc"
