/*
 * Checks that probing pictures from the shared corpus gives the format, pixel size and point size
 * that their headers state, with one data row per picture. The data function loads each file up
 * front and feeds the rows to the shared probed-size table, whose verifyRow checks the current
 * row. A picture that gives no resolution is taken at 96 DPI, where one pixel is 0.75 points.
 */
#include "sheets/model/ImageProbe.h"
#include "sheets/model/ModelError.h"
#include "tests/sheets/model/Gzip.h"
#include "tests/sheets/model/ProbedSizeTable.h"

#include <QFile>
#include <QtTest>

using namespace tamblor::sheets;

namespace {

// Reads a whole corpus file. The directory macro and "/images/" join as adjacent string literals.
// A missing file ends the whole run through qFatal rather than failing one row.
QByteArray corpusImage(const QString& name) {
    QFile file(QStringLiteral(TAMBLOR_CORPUS_DIR "/images/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the corpus picture %s cannot be read", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace

// Pictures made by other programs, from the shared corpus, sized as their headers say.
class TestImageProbeCorpus : public QObject {
    Q_OBJECT

private slots:
    void sizesCorpusPicturesFromTheirHeaders_data() {
        probedsize::addColumns();
        auto corpus = [](const char* name) { return corpusImage(QString::fromLatin1(name)); };
        // Each row gives the bytes, the expected format, the width and height in pixels, then the
        // width and height in points.
        QTest::newRow("a PNG without pHYs is sized at 96 DPI")
            << corpus("red.png") << ImageFormat::Png << 32 << 32 << 24.0 << 24.0;
        // 40.9566 is the width in 96-DPI pixels that 150 DPI gives 64 pixels, and multiplying by
        // 0.75 turns that into about 30.72 points.
        QTest::newRow("a PNG with pHYs of 150 DPI in pixels per metre")
            << corpus("black_150.png") << ImageFormat::Png << 64 << 64 << 40.9566 * 0.75
            << 40.9566 * 0.75;
        // Points are pixels times 72 over the DPI: 64 × 72 / 300 = 15.36.
        QTest::newRow("a JPEG with a JFIF density of 300 DPI")
            << corpus("black_300.jpg") << ImageFormat::Jpeg << 64 << 64 << 15.36 << 15.36;
        QTest::newRow("a JPEG with a JFIF density of 72 DPI grows")
            << corpus("black_72.jpg") << ImageFormat::Jpeg << 64 << 64 << 64.0 << 64.0;
        // With no usable density, 11 × 0.75 = 8.25 and 16 × 0.75 = 12.
        QTest::newRow("a JPEG with a zero density falls back to 96 DPI")
            << corpus("zero_dpi.jpg") << ImageFormat::Jpeg << 11 << 16 << 8.25 << 12.0;
        QTest::newRow("a JPEG with only an aspect ratio falls back to 96 DPI")
            << corpus("happy.jpg") << ImageFormat::Jpeg << 423 << 563 << 317.25 << 422.25;
        QTest::newRow("a JPEG without JFIF is sized at 96 DPI")
            << corpus("train.jpg") << ImageFormat::Jpeg << 640 << 480 << 480.0 << 360.0;
        // 12992 is this PNG's pixels per metre. Multiplied by 0.0254 it gives pixels per inch, so
        // points are pixels × 72 over that.
        QTest::newRow("a PNG named .jpg is judged by its content")
            << corpus("watermark.jpg") << ImageFormat::Png << 1778 << 1003
            << 1778 * 72 / (12992 * 0.0254) << 1003 * 72 / (12992 * 0.0254);
        QTest::newRow("a GIF") << corpus("logo.gif") << ImageFormat::Gif << 200 << 80 << 150.0
                               << 60.0;
        QTest::newRow("a GIF with a huge logical screen keeps it")
            << corpus("black_40000x45000.gif") << ImageFormat::Gif << 40000 << 45000 << 30000.0
            << 33750.0;
        // 3780 pixels per metre is about 96.01 DPI, so the 32 pixels come to just under 24 points.
        QTest::newRow("a BMP with its resolution in pixels per metre")
            << corpus("red.bmp") << ImageFormat::Bmp << 32 << 32 << 32 * 72 / (3780 * 0.0254)
            << 32 * 72 / (3780 * 0.0254);
        QTest::newRow("a top-down BMP has a positive height")
            << corpus("red_topdown_20x12.bmp") << ImageFormat::Bmp << 20 << 12
            << 20 * 72 / (3780 * 0.0254) << 12 * 72 / (3780 * 0.0254);
        QTest::newRow("a placeable WMF is sized by its box and units per inch")
            << corpus("example_1.wmf") << ImageFormat::Wmf << 53 << 49 << 40.0 << 36.5;
        // Dividing by 12700, the English Metric Units in a point, gives the bounds in points.
        QTest::newRow("an EMF is sized by its bounds on its reference device")
            << corpus("bird.emf") << ImageFormat::Emf << 374 << 335 << 3566250 / 12700.0
            << 3195000 / 12700.0;
        // Only the packaging differs from the plain EMF row above, so the expected values are the
        // same.
        QTest::newRow("a gzip-compressed EMF is sized by the EMF inside")
            << gzipped(corpus("bird.emf")) << ImageFormat::Emf << 374 << 335 << 3566250 / 12700.0
            << 3195000 / 12700.0;
    }
    void sizesCorpusPicturesFromTheirHeaders() { probedsize::verifyRow(); }
};

QTEST_GUILESS_MAIN(TestImageProbeCorpus)
#include "tst_imageprobecorpus.moc"
