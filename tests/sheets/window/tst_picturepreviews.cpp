// Previews of pictures: decoded from a bounded stream at the size shown.
#include "sheets/model/CapturedImage.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "sheets/window/PicturePreviews.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace tamblor::sheets;

namespace {

// A picture whose bytes are `head` followed by zeros up to `size`, counting what is read.
class CountingImage final : public CapturedImage {
public:
    // The reported size may be far larger than the head, so a huge part can be faked without
    // allocating it.
    CountingImage(QByteArray head, qint64 size) : m_head(std::move(head)), m_size(size) {}
    const ImageInfo& info() const override { return m_info; }
    qint64 size() const override { return m_size; }
    // Reads outside the part return 0; a read running past the end is shortened, e.g. size 100 and
    // read(95, buf, 10) yield 5 bytes. Beyond the head the bytes are zeros, and both the total and
    // the largest single read are recorded.
    qint64 read(qint64 offset, char* into, qint64 length) const override {
        if (offset < 0 || offset >= m_size)
            return 0;
        length = std::min(length, m_size - offset);
        m_largestRead = std::max(m_largestRead, length);
        m_bytesRead += length;
        for (qint64 i = 0; i < length; ++i)
            into[i] = offset + i < m_head.size() ? m_head[offset + i] : '\0';
        return length;
    }
    std::uint32_t contentKey() const override { return 0; }

    qint64 bytesRead() const { return m_bytesRead; }
    qint64 largestRead() const { return m_largestRead; }

private:
    QByteArray m_head;
    qint64 m_size;
    ImageInfo m_info;
    // Mutable because read is const, yet every call must be counted.
    mutable qint64 m_bytesRead = 0;
    mutable qint64 m_largestRead = 0;
};

// The image is encoded in memory through a QBuffer, so no file is written; the result is the
// picture's bytes in the given format.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Noise hardly compresses, so the encoded picture is large.
QImage noise(int width, int height) {
    // Each pixel gets a random 32-bit value, so PNG compression finds almost nothing to save.
    QImage image(width, height, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random->generate();
    }
    return image;
}

} // namespace

class PicturePreviewsTest : public QObject {
    Q_OBJECT

private slots:
    void readsOnlyWhatAPreviewNeeds_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qint64>("mostRead");
        QTest::addColumn<qint64>("largestRead");
        // A 1500 x 1000 noise PNG, a few megabytes, far larger than the 150 x 100 preview needs.
        const QByteArray photo = encoded(noise(1500, 1000), "PNG");
        // The head is a valid 20 x 20 PNG, but the part declares 4 GiB (4 << 30); the preview must
        // be refused from the declared size alone, with not a byte read.
        QTest::newRow("a part declaring 4 GB is left unread")
            << encoded(QImage(20, 20, QImage::Format_RGB32), "PNG") << (qint64(4) << 30) << false
            << qint64(0) << qint64(0);
        // The whole photo may be read at most twice over in total, and no single read may exceed 1
        // MiB (1 << 20), so it is streamed and never loaded whole.
        QTest::newRow("a large picture is read once, in pieces, never as a whole")
            << photo << qint64(photo.size()) << true << qint64(photo.size()) * 2
            << (qint64(1) << 20);
    }
    void readsOnlyWhatAPreviewNeeds() {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(bool, shown);
        QFETCH(qint64, mostRead);
        QFETCH(qint64, largestRead);
        auto image = std::make_shared<CountingImage>(head, size);
        window::PicturePreviews previews;
        // The preview is asked for at 150 x 100 and must fit within that size when it is made.
        const QImage preview = previews.preview(image, QSize(150, 100));
        QCOMPARE(!preview.isNull(), shown);
        if (shown)
            QVERIFY(preview.width() <= 150 && preview.height() <= 100);
        QVERIFY2(image->bytesRead() <= mostRead, qPrintable(QString::number(image->bytesRead())));
        QVERIFY2(image->largestRead() <= largestRead,
                 qPrintable(QString::number(image->largestRead())));
    }

    // The picture goes through a full round trip: inserted, saved as .xlsx, closed and reopened,
    // so its image is read from the package rather than from the original file.
    void picturesOfAnOpenedPackageAreDecodedFromTheirStream() {
        QTemporaryDir dir;
        XlsxStorage storage;
        // The ImageStore is given the temporary directory, which is removed together with the
        // files when the test ends.
        SheetsApplication application(storage, std::make_shared<ImageStore>(dir.path()));
        auto workbook = application.addWorkbook();
        const QString photo = dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(noise(900, 600).save(photo));
        workbook->activeSheet()->insertPicture(photo);
        const QString path = dir.filePath(QStringLiteral("Book.xlsx"));
        workbook->saveAs(path);
        application.closeWorkbook(*workbook);
        auto opened = application.openWorkbook(path);
        window::PicturePreviews previews;
        const QImage preview =
            previews.preview(opened->activeSheet()->picture(1)->image(), QSize(300, 200));
        // 900 x 600 and 300 x 200 share a 3:2 ratio, so a preview scaled to fit fills the
        // requested size exactly.
        QCOMPARE(preview.size(), QSize(300, 200));
    }
};

QTEST_MAIN(PicturePreviewsTest)
#include "tst_picturepreviews.moc"
