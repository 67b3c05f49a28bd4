/*
 * Tests probeImage. Given a picture's bytes, it must report the format, the size in pixels and the
 * size in points, or throw a ModelError of kind NotAPicture whose description names the problem.
 * Rows use pictures from the test data, gzip streams from gzipped(), and headers built here by a
 * small TIFF writer and PNG chunk builders. Rows that must succeed are checked by the shared
 * probedsize helpers.
 */
#include "sheets/model/ImageProbe.h"
#include "sheets/model/ModelError.h"
#include "tests/TestData.h"
#include "tests/sheets/model/Gzip.h"
#include "tests/sheets/model/ProbedSizeTable.h"

#include <QFile>
#include <QtTest>

using namespace tamblor::sheets;
using tamblor::ErrorKind;

namespace {

// A little-endian TIFF with width, height, resolution and unit tags, and one strip of pixels
// after them unless `strips` is false.
QByteArray tiff(quint16 width, quint16 height, quint32 dpi, bool strips = true) {
    // II marks a little-endian TIFF and 42 follows it; put32(8) then points to the first tag
    // directory, placed directly after this header.
    QByteArray bytes("II*\0", 4);
    auto put16 = [&](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)), put16(quint16(v >> 16)); };
    // The entry count has to match the entries written below: 6 when a strip-offsets tag is
    // included, 5 without it.
    const quint16 entries = strips ? 6 : 5;
    put32(8);
    put16(entries);
    // Resolution values start after the 8-byte header, the 2-byte count, 12 bytes per entry and
    // the 4-byte next-directory offset. With 6 entries that is 86; the two rationals take 16
    // bytes, so the pixels start at 102.
    const quint32 rationals = 8 + 2 + entries * 12 + 4;
    auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        put16(tag), put16(type), put32(1), put32(value);
    };
    // Standard TIFF tags: 256 and 257 are width and height, 273 strip offsets, 282 and 283 X and Y
    // resolution, 296 resolution unit (2 is inches). Types 3, 4 and 5 are short, long and
    // rational.
    entry(256, 3, width);
    entry(257, 3, height);
    if (strips)
        entry(273, 4, rationals + 16);
    entry(282, 5, rationals);
    entry(283, 5, rationals + 8);
    entry(296, 3, 2);
    put32(0);
    // Each resolution is the rational dpi/1, one for each axis.
    put32(dpi), put32(1), put32(dpi), put32(1);
    if (strips)
        bytes.append(QByteArray(width * height, '\0'));
    return bytes;
}

// Writes the most significant byte first, as PNG stores its lengths and sizes.
QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

// A PNG of the signature and its header chunk (CRCs are not read), then the chunks given.
QByteArray pngHeader(quint32 width, quint32 height, const QByteArray& chunks) {
    // 13 is the length of IHDR's data: width, height, then five bytes of bit depth, colour type
    // and methods. A zero CRC follows.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(width) +
           bigEndian32(height) + QByteArray("\x08\x02\0\0\0", 5) + bigEndian32(0) + chunks;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(0);
}

} // namespace

class ImageProbeTest : public QObject {
    Q_OBJECT

private slots:
    void sizesPicturesFromTheirHeaders_data() {
        probedsize::addColumns();
        auto picture = [](const char* name) {
            return testData(QStringLiteral("images/") + QLatin1String(name));
        };
        // With no density given, 96 DPI is assumed: 32 pixels × 72 / 96 = 24 points.
        QTest::newRow("a PNG without pHYs is sized at 96 DPI")
            << picture("red.png") << ImageFormat::Png << 32 << 32 << 24.0 << 24.0;
        QTest::newRow("a JPEG with a JFIF density of 96 DPI")
            << picture("red.jpg") << ImageFormat::Jpeg << 32 << 32 << 24.0 << 24.0;
        // 32 × 72 / 300 = 7.68 points.
        QTest::newRow("a JPEG with a JFIF density of 300 DPI")
            << picture("red_300dpi.jpg") << ImageFormat::Jpeg << 32 << 32 << 7.68 << 7.68;
        QTest::newRow("a GIF is sized at 96 DPI")
            << picture("blue.gif") << ImageFormat::Gif << 20 << 8 << 15.0 << 6.0;
        // 2 × 1 pixels at 96 DPI give 1.5 × 0.75 points. The text chunk before IDAT must be
        // stepped over, not taken for the end.
        QTest::newRow("a PNG with a text chunk before its image data")
            << pngHeader(2, 1, pngChunk("tEXt", "a\0b") + pngChunk("IDAT", "xx"))
            << ImageFormat::Png << 2 << 1 << 1.5 << 0.75;
        // 3780 pixels per metre is about 96.01 DPI, so the expected points are derived with the
        // same conversion rather than rounded.
        QTest::newRow("a BMP with its resolution in pixels per metre")
            << picture("red.bmp") << ImageFormat::Bmp << 32 << 32 << 32 * 72 / (3780 * 0.0254)
            << 32 * 72 / (3780 * 0.0254);
        // 40 × 72 / 300 = 9.6 and 30 × 72 / 300 = 7.2 points.
        QTest::newRow("a TIFF with resolution tags")
            << tiff(40, 30, 300) << ImageFormat::Tiff << 40 << 30 << 9.6 << 7.2;
        QTest::newRow("a placeable WMF is sized by its box and units per inch")
            << picture("box.wmf") << ImageFormat::Wmf << 96 << 48 << 72.0 << 36.0;
        // 100 x 50 device pixels of 0.25 mm: 25 x 12.5 mm.
        QTest::newRow("an EMF is sized by its bounds on its reference device")
            << picture("frame.emf") << ImageFormat::Emf << 94 << 47 << 25 / 25.4 * 72
            << 12.5 / 25.4 * 72;
        // The compressed EMF must give exactly the result of the plain file, so probing looks
        // through the gzip wrapper.
        QTest::newRow("a gzip-compressed EMF is sized by the EMF inside")
            << gzipped(picture("frame.emf")) << ImageFormat::Emf << 94 << 47 << 25 / 25.4 * 72
            << 12.5 / 25.4 * 72;
    }
    void sizesPicturesFromTheirHeaders() { probedsize::verifyRow(); }

    void refusesWhatIsNoPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("described");
        QByteArray png = testData(QStringLiteral("images/red.png"));
        QTest::newRow("a text file")
            << testData(QStringLiteral("images/notes.txt")) << QStringLiteral("not a picture");
        QTest::newRow("an empty file") << QByteArray() << QStringLiteral("not a picture");
        QTest::newRow("a PNG that says it is 0 x 0 pixels")
            << testData(QStringLiteral("images/nosize.png")) << QStringLiteral("has no size");
        // 20 bytes cover the 8-byte signature, the IHDR length and type, and only 4 bytes of its
        // data, so the cut falls inside the header.
        QTest::newRow("a PNG cut inside its header")
            << png.left(20) << QStringLiteral("header is damaged");
        QTest::newRow("a JPEG that ends before its frame")
            << QByteArray("\xFF\xD8\xFF\xD9", 4) << QStringLiteral("damaged");
        // The segment claims 0x7FFF bytes in a 6-byte file.
        QTest::newRow("a JPEG segment running past the end")
            << QByteArray("\xFF\xD8\xFF\xE0\x7F\xFF", 6) << QStringLiteral("damaged");
        QTest::newRow("a BMP with a header too short")
            << QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0\x05\0\0\0", 18) << QStringLiteral("damaged");
        QTest::newRow("a gzip stream holding text")
            << gzipped("just some text") << QStringLiteral("not a picture");
        // A gzip stream inside another is refused, not unpacked a second time.
        QTest::newRow("a gzip stream holding another gzip stream")
            << gzipped(gzipped("x")) << QStringLiteral("another compressed file");
        QTest::newRow("a PNG of a header alone holds no image data")
            << pngHeader(20000, 1, pngChunk("IEND", {})) << QStringLiteral("holds no image data");
        QTest::newRow("a PNG whose chunks end before any image data")
            << pngHeader(20000, 1, pngChunk("tEXt", "a\0b")) << QStringLiteral("no image data");
        // A start-of-frame for 16 × 16 pixels is followed directly by end-of-image, with no scan
        // between them.
        QTest::newRow("a JPEG whose frame is followed by no scan")
            << QByteArray("\xFF\xD8\xFF\xC0\0\x0B\x08\0\x10\0\x10\x01\x01\x11\0\xFF\xD9", 17)
            << QStringLiteral("holds no image data");
        QTest::newRow("a BMP whose pixels would lie past its end")
            << QByteArray(
                   "BM\x46\0\0\0\0\0\0\0\xE8\x03\0\0\x28\0\0\0\x04\0\0\0\x04\0\0\0\x01\0\x18\0",
                   30) +
                   QByteArray(40, '\0')
            << QStringLiteral("holds no image data");
        QTest::newRow("a GIF that ends without an image")
            << QByteArray("GIF89a\x10\0\x10\0\0\0\0\x21\xF9\x04\0\0\0\0\0\x3B", 22)
            << QStringLiteral("holds no image data");
        QTest::newRow("a TIFF without strips or tiles")
            << tiff(40, 30, 300, false) << QStringLiteral("holds no image data");
        QTest::newRow("a WMF box of no size")
            << QByteArray("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\0\0\0\0\xA0\x05\0\0\0\0\0\0", 22)
            << QStringLiteral("no size");
    }
    void refusesWhatIsNoPicture() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, described);
        // Reaching QFAIL means nothing was thrown. The description only has to contain the row's
        // phrase, so wording around it may change.
        try {
            probeImage(bytes);
            QFAIL("the bytes were taken for a picture");
        } catch (const ModelError& error) {
            QVERIFY2(error.description().contains(described), qPrintable(error.description()));
            QCOMPARE(error.kind(), ErrorKind::NotAPicture);
        }
    }
};

QTEST_GUILESS_MAIN(ImageProbeTest)
#include "tst_imageprobe.moc"
