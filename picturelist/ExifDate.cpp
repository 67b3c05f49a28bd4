#include "picturelist/ExifDate.h"

#include <QFile>
#include <QFileInfo>

namespace tamblor::picturelist {

namespace {

constexpr quint16 kExifIfdPointer = 0x8769;
constexpr quint16 kDateTimeOriginal = 0x9003;
constexpr quint16 kAscii = 2;
// Exif lives in the first segments; reading more would only cost time on large photos.
constexpr qint64 kReadLimit = 256 * 1024;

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
QByteArray exifSegment(const QByteArray& jpeg) {
    const auto byte = [&](qsizetype at) { return uchar(jpeg.at(at)); };
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (byte(at) != 0xFF)
            return {};
        const uchar marker = byte(at + 1);
        // Start of scan or end of image: no metadata follows.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        const int length = byte(at + 2) << 8 | byte(at + 3);
        if (length < 2)
            return {};
        const QByteArray body = jpeg.mid(at + 4, length - 2);
        if (marker == 0xE1 && body.startsWith(QByteArray("Exif\0\0", 6)))
            return body.mid(6);
        at += 2 + length;
    }
    return {};
}

} // namespace

std::optional<QDateTime> exifDateTimeOriginal(const QByteArray& fileStart) {
    if (fileStart.startsWith("\xFF\xD8"))
        return fromTiff(exifSegment(fileStart));
    return fromTiff(fileStart);
}

std::optional<QDateTime> exifDateTimeOriginal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return exifDateTimeOriginal(file.read(kReadLimit));
}

QDateTime dateTaken(const QString& path) {
    if (const auto taken = exifDateTimeOriginal(path))
        return *taken;
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

} // namespace tamblor::picturelist
