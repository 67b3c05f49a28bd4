#include "picturelist/ExifDate.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace tamblor::picturelist {

namespace {

constexpr quint16 kExifIfdPointer = 0x8769;
constexpr quint16 kDateTimeOriginal = 0x9003;
constexpr quint16 kAscii = 2;

// A TIFF structure (the body of an Exif segment or a whole TIFF file) read with its byte order.
class TiffReader {
public:
    explicit TiffReader(QByteArray bytes) : m_b(std::move(bytes)) {}

    bool readHeader(quint32* firstIfd) {
        if (m_b.size() < 8)
            return false;
        if (m_b.startsWith("II"))
            m_little = true;
        else if (m_b.startsWith("MM"))
            m_little = false;
        else
            return false;
        quint16 magic = 0;
        return u16(2, &magic) && magic == 42 && u32(4, firstIfd);
    }

    // The value offset (or inline value) and count of a tag in the directory at offset.
    bool findTag(quint32 ifd, quint16 tag, quint16* type, quint32* count, quint32* value) {
        quint16 entries = 0;
        if (!u16(ifd, &entries))
            return false;
        for (quint32 i = 0; i < entries; ++i) {
            const quint64 at = quint64(ifd) + 2 + 12 * quint64(i);
            quint16 t = 0;
            if (at + 12 > quint64(m_b.size()) || !u16(at, &t))
                return false;
            if (t == tag)
                return u16(at + 2, type) && u32(at + 4, count) && u32(at + 8, value);
        }
        return false;
    }

    QByteArray ascii(quint32 offset, quint32 count) const {
        if (quint64(offset) + count > quint64(m_b.size()))
            return {};
        return m_b.mid(offset, count);
    }

private:
    bool u16(quint64 at, quint16* out) const {
        if (at + 2 > quint64(m_b.size()))
            return false;
        const auto* p = reinterpret_cast<const uchar*>(m_b.constData()) + at;
        *out = m_little ? quint16(p[0] | p[1] << 8) : quint16(p[0] << 8 | p[1]);
        return true;
    }
    bool u32(quint64 at, quint32* out) const {
        quint16 a = 0;
        quint16 b = 0;
        if (!u16(at, &a) || !u16(at + 2, &b))
            return false;
        *out = m_little ? quint32(b) << 16 | a : quint32(a) << 16 | b;
        return true;
    }

    QByteArray m_b;
    bool m_little = true;
};

std::optional<QDateTime> fromTiff(const QByteArray& tiff) {
    TiffReader reader(tiff);
    quint32 ifd0 = 0;
    quint16 type = 0;
    quint32 count = 0;
    quint32 exifIfd = 0;
    if (!reader.readHeader(&ifd0) ||
        !reader.findTag(ifd0, kExifIfdPointer, &type, &count, &exifIfd))
        return std::nullopt;
    quint32 offset = 0;
    // "YYYY:MM:DD HH:MM:SS" and its terminating zero: too long to sit inline in the entry.
    if (!reader.findTag(exifIfd, kDateTimeOriginal, &type, &count, &offset) || type != kAscii ||
        count < 19)
        return std::nullopt;
    const QByteArray text = reader.ascii(offset, 19);
    const QDateTime date =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The body of the JPEG's Exif APP1 segment; empty when there is none before the image data.
// Walks the segments by their lengths, reading only the Exif segment itself: a photo's other
// data is never read.
QByteArray exifSegment(QIODevice& jpeg) {
    const QByteArray start = jpeg.read(2);
    if (start != QByteArray("\xFF\xD8", 2))
        return {};
    for (;;) {
        const QByteArray head = jpeg.read(4);
        if (head.size() < 4 || uchar(head[0]) != 0xFF)
            return {};
        const uchar marker = uchar(head[1]);
        // Start of scan or end of image: no metadata follows.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        const int length = uchar(head[2]) << 8 | uchar(head[3]);
        if (length < 2)
            return {};
        if (marker == 0xE1) {
            const QByteArray body = jpeg.read(length - 2);
            if (body.startsWith(QByteArray("Exif\0\0", 6)))
                return body.mid(6);
        } else if (!jpeg.seek(jpeg.pos() + length - 2)) {
            return {};
        }
    }
}

// A TIFF file's directories may lie anywhere; the first part of the file holds them in
// practice.
constexpr qint64 kTiffReadLimit = 256 * 1024;

std::optional<QDateTime> fromDevice(QIODevice& device) {
    const QByteArray magic = device.peek(2);
    if (magic == QByteArray("\xFF\xD8", 2))
        return fromTiff(exifSegment(device));
    return fromTiff(device.read(kTiffReadLimit));
}

} // namespace

std::optional<QDateTime> exifDateTimeOriginal(const QByteArray& fileStart) {
    QBuffer buffer;
    buffer.setData(fileStart);
    buffer.open(QIODevice::ReadOnly);
    return fromDevice(buffer);
}

std::optional<QDateTime> exifDateTimeOriginal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromDevice(file);
}

QDateTime dateTaken(const QString& path) {
    if (const auto taken = exifDateTimeOriginal(path))
        return *taken;
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

} // namespace tamblor::picturelist
