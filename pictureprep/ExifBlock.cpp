/*
 * Reads the orientation tag from an Exif block and builds a minimal block for scaled copies.
 * Reading goes through TiffReader, which honours the II or MM byte-order mark and turns any read
 * past the end into 0, so a damaged block ends the search instead of reading outside the bytes.
 */
#include "pictureprep/ExifBlock.h"

#include <QtEndian>
#include <cmath>

namespace tamblor::pictureprep {

namespace {

constexpr int kHeader = 6; // "Exif\0\0"

// Reads the TIFF structure's numbers in its own byte order; out of range reads give 0.
struct TiffReader {
    const QByteArray& bytes;
    bool little = false;
    quint32 u16(qsizetype at) const {
        if (at < 0 || at + 2 > bytes.size())
            return 0;
        const auto* p = bytes.constData() + at;
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }
    quint32 u32(qsizetype at) const {
        if (at < 0 || at + 4 > bytes.size())
            return 0;
        const auto* p = bytes.constData() + at;
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }
};

void put16(QByteArray& out, quint16 value) {
    char b[2];
    qToBigEndian(value, b);
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 value) {
    char b[4];
    qToBigEndian(value, b);
    out.append(b, 4);
}

} // namespace

int exifOrientation(const QByteArray& block) {
    if (!block.startsWith(QByteArray("Exif\0\0", 6)) || block.size() < kHeader + 8)
        return 1;
    const QByteArray tiff = block.mid(kHeader);
    TiffReader r{tiff};
    if (tiff.startsWith("II"))
        r.little = true;
    else if (!tiff.startsWith("MM"))
        return 1;
    // The first directory's offset, counted from the TIFF header; its 2-byte entry count is
    // followed by 12-byte entries.
    const qsizetype ifd = r.u32(4);
    const quint32 count = r.u16(ifd);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
        if (entry + 12 > tiff.size())
            break;
        // Tag 0x0112 is Orientation, and type 3 is a short, whose value sits in the first two
        // bytes of the entry's value field.
        if (r.u16(entry) == 0x0112 && r.u16(entry + 2) == 3) {
            const int value = int(r.u16(entry + 8));
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

QByteArray makeExifBlock(int orientation, double dpiX, double dpiY) {
    // Big-endian TIFF: header, one directory of four entries, then the two resolutions.
    constexpr quint32 kEntries = 4;
    // Offset of the first rational from the TIFF header: 8 header bytes, 2 count bytes, 48 entry
    // bytes and 4 next-directory bytes make 62; the Y resolution follows 8 bytes later.
    constexpr quint32 kRationals = 8 + 2 + kEntries * 12 + 4;
    constexpr quint32 kScale = 10000;
    QByteArray out("Exif\0\0MM\0*", 10);
    put32(out, 8);
    put16(out, kEntries);
    const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        put16(out, tag);
        put16(out, type);
        put32(out, 1);
        if (type == 3) { // a short sits left-aligned in the value field
            put16(out, quint16(value));
            put16(out, 0);
        } else {
            put32(out, value);
        }
    };
    entry(0x0112, 3, quint32(orientation >= 1 && orientation <= 8 ? orientation : 1));
    entry(0x011A, 5, kRationals);
    entry(0x011B, 5, kRationals + 8);
    entry(0x0128, 3, 2); // inches
    put32(out, 0);
    for (double dpi : {dpiX, dpiY}) {
        // Each resolution is a rational over 10000, so 72.5 dpi is stored as 725000/10000.
        put32(out, quint32(std::llround(dpi * kScale)));
        put32(out, kScale);
    }
    return out;
}

} // namespace tamblor::pictureprep
