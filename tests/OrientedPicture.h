#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

// Pictures with an EXIF orientation, made by the tests themselves: a JPEG written by QImage with
// an APP1 Exif segment spliced in after its start marker, and the TIFF structure inside it.

// A TIFF structure (header, one IFD) whose only entry is the orientation, in either byte order.
inline QByteArray exifTiff(int orientation, bool bigEndian) {
    QByteArray tiff(bigEndian ? "MM" : "II");
    auto u16 = [&](quint16 v) {
        char b[2];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        tiff.append(b, 2);
    };
    auto u32 = [&](quint32 v) {
        char b[4];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        tiff.append(b, 4);
    };
    u16(42);
    u32(8);      // the first IFD follows the header
    u16(2);      // two entries: something else first, then the orientation
    u16(0x010F); // Make, ASCII, 4 bytes kept in the entry
    u16(2);
    u32(4);
    tiff.append("cam", 4);
    u16(0x0112);
    u16(3); // SHORT
    u32(1);
    u16(quint16(orientation));
    u16(0);
    u32(0); // no next IFD
    return tiff;
}

// The JPEG with an APP1 segment holding `body` after its start marker and JFIF segment.
inline QByteArray withApp1(const QByteArray& jpeg, const QByteArray& body) {
    qsizetype at = 2;
    if (jpeg.size() > 6 && quint8(jpeg[2]) == 0xFF && quint8(jpeg[3]) == 0xE0)
        at = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    qToBigEndian(quint16(body.size() + 2), length);
    segment.append(length, 2);
    segment.append(body);
    return jpeg.left(at) + segment + jpeg.mid(at);
}

inline QByteArray exifApp1Body(const QByteArray& tiff) {
    return QByteArray("Exif\0\0", 6) + tiff;
}

// The stored picture: grey, with a red square in its top-left corner, so a look at the shown
// picture tells how it was turned.
inline QImage markedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    const int side = std::max(1, std::min(width, height) / 3);
    painter.fillRect(0, 0, side, side, QColor(255, 0, 0));
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format, int dotsPerInch = 96) {
    QImage copy = image;
    copy.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    copy.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(copy))
        qFatal("the picture cannot be encoded as %s", format);
    return bytes;
}

// A marked JPEG of the size, at 96 DPI, carrying the EXIF orientation (none when 0).
inline QByteArray orientedJpeg(int orientation, int width = 60, int height = 40,
                               bool bigEndian = false) {
    const QByteArray jpeg = encoded(markedPicture(width, height), "jpeg");
    return orientation == 0 ? jpeg : withApp1(jpeg, exifApp1Body(exifTiff(orientation, bigEndian)));
}
