/*
 * Checks that the Exif reader finds DateTimeOriginal in JPEG and bare TIFF bytes of either byte
 * order, and that it yields nothing for damaged, blank, non-text or missing data. It also checks
 * that dateTaken prefers that date over the file's modification time. Test bytes are built in
 * memory: tiffWithDate lays out a minimal two-directory TIFF, jpegWith wraps it in an APP1 segment
 * of a freshly encoded JPEG, and withSegmentFirst pushes another segment ahead of the others. Each
 * row is written by write into the temporary folder that init makes before it is read back.
 */
#include "picturelist/ExifDate.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace tamblor::picturelist;

namespace {

// A TIFF structure with IFD0 pointing at an Exif IFD that holds DateTimeOriginal, in either
// byte order; the date text sits after both directories.
QByteArray tiffWithDate(bool little, const QByteArray& date, quint16 dateType = 2) {
    QByteArray t;
    // Both writers append to t in the chosen byte order, so every value after the "II"/"MM" mark
    // must go through them for the reader to decode it consistently.
    const auto u16 = [&](quint16 v) {
        char b[2];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        t.append(b, 2);
    };
    const auto u32 = [&](quint32 v) {
        char b[4];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        t.append(b, 4);
    };
    t.append(little ? "II" : "MM");
    u16(42);
    // The header's last field is the offset of IFD0, placed right after the eight header bytes.
    u32(8);
    // IFD0 at 8: an image width, then the Exif pointer; 2 + 2 * 12 + 4 bytes.
    u16(2);
    // Each directory entry is tag, type, count and value, 12 bytes in all; the comma operator only
    // sequences the four writes.
    u16(0x0100), u16(3), u32(1), u32(640);
    // The pointer's value, 8 + 30 = 38, is the first byte after IFD0: its 2-byte count, two
    // 12-byte entries and the 4-byte next-directory offset.
    u16(0x8769), u16(4), u32(1), u32(8 + 30);
    u32(0);
    // Exif IFD at 38: DateTimeOriginal; 2 + 12 + 4 bytes, its text at 56.
    u16(1);
    // The count includes the NUL appended below, e.g. 20 for a 19-character date; 38 + 18 = 56 is
    // where the text starts. The default type 2 is TIFF ASCII, and another type lets a row present
    // the date as something other than text.
    u16(0x9003), u16(dateType), u32(quint32(date.size() + 1)), u32(38 + 18);
    u32(0);
    t.append(date);
    t.append('\0');
    return t;
}

// A real JPEG picture with an Exif segment put in after its start marker.
QByteArray jpegWith(const QByteArray& tiff) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Encoding through QBuffer gives a complete JPEG stream that starts with the two-byte
    // start-of-image marker.
    image.save(&buffer, "JPEG");
    if (tiff.isEmpty())
        return jpeg;
    QByteArray app1("\xFF\xE1", 2);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two length bytes and the body, but not the FF E1
    // marker. It is written high byte first, whatever the TIFF's byte order.
    const int length = int(body.size()) + 2;
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(body);
    // Splicing after the first two bytes puts the APP1 segment directly after the start-of-image
    // marker.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// The JPEG with a segment of the given marker and body length put in before its others.
QByteArray withSegmentFirst(const QByteArray& jpeg, uchar marker, int bodyLength) {
    QByteArray segment("\xFF", 1);
    segment.append(char(marker));
    // The length again includes its own two bytes; a 60 000-byte body gives 60 002, which still
    // fits the 16-bit field.
    segment.append(char((bodyLength + 2) >> 8)).append(char((bodyLength + 2) & 0xFF));
    segment.append(QByteArray(bodyLength, 'p'));
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

class TestExifDate : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Returns an empty path when the file cannot be created; files go into the folder made in
    // init.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir->filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return f.fileName();
    }

private slots:
    // Each test gets a new QTemporaryDir, and the previous one is removed as the unique_ptr
    // replaces it.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void theDateTakenIsReadFromExif_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QDateTime>("date");
        const QDateTime when(QDate(2021, 6, 30), QTime(17, 4, 59));
        QTest::newRow("a JPEG with little-endian Exif")
            << jpegWith(tiffWithDate(true, "2021:06:30 17:04:59")) << when;
        QTest::newRow("a JPEG with big-endian Exif")
            << jpegWith(tiffWithDate(false, "2021:06:30 17:04:59")) << when;
        QTest::newRow("Exif after a large colour profile segment")
            << withSegmentFirst(jpegWith(tiffWithDate(true, "2021:06:30 17:04:59")), 0xE2, 60'000)
            << when;
        // After the start marker, an FF E2 segment claims 0xFFF0 bytes though nothing follows, so
        // the reader has to stop at the end of the file.
        QTest::newRow("a segment longer than the file is none")
            << jpegWith({}).left(2) + QByteArray("\xFF\xE2\xFF\xF0", 4) << QDateTime();
        // Bare TIFF bytes are stored under the same p.jpg name as every other row, so the content,
        // not the name, has to decide the format.
        QTest::newRow("a TIFF file") << tiffWithDate(false, "2021:06:30 17:04:59") << when;
        QTest::newRow("a JPEG without Exif has none") << jpegWith({}) << QDateTime();
        QTest::newRow("a date of blanks, as cameras without a clock write, is none")
            << jpegWith(tiffWithDate(true, "    :  :     :  :  ")) << QDateTime();
        QTest::newRow("a date that is not text is none")
            << jpegWith(tiffWithDate(true, "2021:06:30 17:04:59", 7)) << QDateTime();
        // The cut at 60 bytes ends the file inside the Exif directory's only entry, just before
        // its date offset. Twelve bytes of marker, length and Exif header precede the TIFF, and in
        // the TIFF that offset field starts at 48.
        QTest::newRow("an Exif segment cut short is none")
            << jpegWith(tiffWithDate(true, "2021:06:30 17:04:59")).left(60) << QDateTime();
        // Byte 4 is the low byte of the little-endian IFD0 offset, so 8 becomes 0xF0 = 240, beyond
        // the 76-byte TIFF.
        QTest::newRow("a directory pointing past the end is none")
            << jpegWith(tiffWithDate(true, "2021:06:30 17:04:59").replace(4, 1, "\xF0"))
            << QDateTime();
        QTest::newRow("text that is no picture is none") << QByteArray("hello") << QDateTime();
    }
    void theDateTakenIsReadFromExif() {
        QFETCH(QByteArray, bytes);
        QFETCH(QDateTime, date);
        const QString path = write(QStringLiteral("p.jpg"), bytes);
        const auto read = exifDateTimeOriginal(path);
        // An invalid expected QDateTime means the reader must return an empty optional; the value
        // itself is compared only when a date is expected.
        QCOMPARE(read.has_value(), date.isValid());
        if (date.isValid())
            QCOMPARE(*read, date);
    }

    void withoutExifTheFileTimeIsTheDate() {
        const QString plain = write(QStringLiteral("plain.jpg"), jpegWith({}));
        QFile f(plain);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QDateTime modified(QDate(2003, 3, 3), QTime(3, 3, 3));
        // Setting the time needs the file to be open.
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        f.close();
        // Without Exif, dateTaken falls back to the modification time just set.
        QCOMPARE(dateTaken(plain), modified);
        // Exif wins over a newer file time.
        const QString photo =
            write(QStringLiteral("photo.jpg"), jpegWith(tiffWithDate(true, "1999:12:31 23:59:00")));
        QCOMPARE(dateTaken(photo), QDateTime(QDate(1999, 12, 31), QTime(23, 59)));
        // A file that does not exist yields an invalid date.
        QVERIFY(!dateTaken(m_dir->filePath(QStringLiteral("gone.jpg"))).isValid());
    }
};

QTEST_MAIN(TestExifDate)
#include "tst_exifdate.moc"
