#include "pictureoptions/ExifOrientation.h"

#include <QFile>
#include <array>
#include <cstdint>
#include <optional>

namespace tamblor::pictureoptions {

namespace {

// The EXIF block sits in the head of a JPEG (before the image data) and in a TIFF's first IFD,
// which writers put near the start; reading more would only cost time on large photos.
constexpr qint64 kHeadBytes = qint64(256) << 10;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// Bounds-checked reads in one byte order.
class Reader {
public:
    Reader(QByteArrayView bytes, bool bigEndian) : m_bytes(bytes), m_big(bigEndian) {}
    std::optional<std::uint32_t> u16(qsizetype at) const { return number(at, 2); }
    std::optional<std::uint32_t> u32(qsizetype at) const { return number(at, 4); }

private:
    std::optional<std::uint32_t> number(qsizetype at, int width) const {
        if (at < 0 || at > m_bytes.size() - width)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            const auto byte =
                std::uint32_t(std::uint8_t(m_bytes[at + (m_big ? i : width - 1 - i)]));
            value = value << 8 | byte;
        }
        return value;
    }
    QByteArrayView m_bytes;
    bool m_big;
};

// The orientation in a TIFF structure (a TIFF file, or a JPEG's EXIF block after its header).
int tiffOrientation(QByteArrayView tiff) {
    if (tiff.size() < 8)
        return 1;
    bool big;
    if (tiff.startsWith("II"))
        big = false;
    else if (tiff.startsWith("MM"))
        big = true;
    else
        return 1;
    const Reader read(tiff, big);
    const auto magic = read.u16(2);
    const auto ifd = read.u32(4);
    if (magic != 42u || !ifd)
        return 1;
    const auto entries = read.u16(qsizetype(*ifd));
    if (!entries)
        return 1;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const qsizetype entry = qsizetype(*ifd) + 2 + qsizetype(i) * 12;
        const auto tag = read.u16(entry);
        if (!tag)
            return 1; // the directory runs past the block
        if (*tag != kOrientationTag)
            continue;
        const auto type = read.u16(entry + 2);
        const auto count = read.u32(entry + 4);
        const auto value = read.u16(entry + 8);
        if (type != kShortType || count != 1u || !value || *value < 1 || *value > 8)
            return 1;
        return int(*value);
    }
    return 1;
}

// The orientation in a JPEG's APP1 Exif segment, found among the markers before the image data.
int jpegOrientation(QByteArrayView jpeg) {
    const Reader read(jpeg, true);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (std::uint8_t(jpeg[at]) != 0xFF)
            return 1;
        const auto marker = std::uint8_t(jpeg[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // image data or end: no EXIF came before
            return 1;
        const auto length = read.u16(at + 2);
        if (!length || *length < 2)
            return 1;
        const qsizetype body = at + 4;
        const qsizetype bodySize = qsizetype(*length) - 2;
        if (marker == 0xE1 && bodySize >= 6 &&
            jpeg.sliced(body, std::min(bodySize, jpeg.size() - body))
                .startsWith(QByteArrayView("Exif\0\0", 6))) {
            const qsizetype tiffSize = std::min(bodySize, jpeg.size() - body) - 6;
            return tiffOrientation(jpeg.sliced(body + 6, tiffSize));
        }
        at = body + bodySize;
    }
    return 1;
}

} // namespace

int exifOrientation(QByteArrayView bytes) {
    if (bytes.size() >= 4 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8)
        return jpegOrientation(bytes);
    return tiffOrientation(bytes);
}

int exifOrientationOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    return exifOrientation(file.read(kHeadBytes));
}

Turn turnForOrientation(int orientation) {
    // Mirrored first, then turned clockwise: 5 is a transpose, 7 the other diagonal's.
    static constexpr std::array<Turn, 9> kTurns{{
        {},               // no value
        {},               // 1: as stored
        {0, true, false}, // 2: mirrored left to right
        {180, false, false},
        {0, false, true}, // 4: mirrored top to bottom
        {270, true, false},
        {90, false, false},
        {90, true, false},
        {270, false, false},
    }};
    return orientation >= 1 && orientation <= 8 ? kTurns[size_t(orientation)] : Turn{};
}

} // namespace tamblor::pictureoptions
