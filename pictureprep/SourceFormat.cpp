/*
 * Classifies a file by its leading bytes. Fixed signatures are tested first, then the brands of an
 * ISO media ftyp box, then a text check for SVG. AVIF brands are tested before the HEIC list,
 * which holds general brands such as mif1, so a file listing both avif and mif1 counts as AVIF.
 */
#include "pictureprep/SourceFormat.h"

#include <QByteArrayList>
#include <QByteArrayView>

namespace tamblor::pictureprep {

namespace {

// The brands of an ISO media file ("ftyp" box): the major brand and the compatible ones.
QList<QByteArray> isoBrands(const QByteArray& head) {
    QList<QByteArray> brands;
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return brands;
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    // The box size is a big-endian 32-bit value; brands are read four bytes at a time from offset
    // 16, only up to that size and the end of head.
    const qsizetype boxSize = qsizetype(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    brands.append(head.mid(8, 4));
    for (qsizetype at = 16; at + 4 <= qMin(boxSize, head.size()); at += 4)
        brands.append(head.mid(at, 4));
    return brands;
}

bool looksLikeSvg(const QByteArray& head) {
    QByteArray text = head.left(4096);
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = text.trimmed();
    // An XML declaration or comment may come first, so only a leading '<' is required and <svg may
    // appear anywhere in the first 4096 bytes.
    if (!text.startsWith('<'))
        return false;
    return text.contains("<svg");
}

} // namespace

SourceFormat sourceFormatOf(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8\xFF"))
        return SourceFormat::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return SourceFormat::Png;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return SourceFormat::Gif;
    if (head.startsWith("BM"))
        return SourceFormat::Bmp;
    if (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4)))
        return SourceFormat::Tiff;
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return SourceFormat::WebP;
    const QList<QByteArray> brands = isoBrands(head);
    if (brands.contains("avif") || brands.contains("avis"))
        return SourceFormat::Avif;
    for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"}) {
        if (brands.contains(brand))
            return SourceFormat::Heic;
    }
    if (looksLikeSvg(head))
        return SourceFormat::Svg;
    return SourceFormat::Other;
}

bool needsConversion(SourceFormat format) {
    switch (format) {
    case SourceFormat::WebP:
    case SourceFormat::Heic:
    case SourceFormat::Avif:
        return true;
    default:
        return false;
    }
}

} // namespace tamblor::pictureprep
