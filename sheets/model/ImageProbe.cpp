/*
 * Identifies a picture by its first bytes and reads its pixel size and resolution from its header,
 * without decoding pixels. probeImage wraps the caller's ByteReader in Bytes, whose reads check
 * bounds and throw a ModelError naming the format on any short or out-of-range read. probePlain
 * picks a format probe by magic bytes. Each probe hands its numbers to finish (raster) or
 * metafile, which validate them and convert them to points. A gzip stream is inflated only through
 * its first 64 KiB and probed as a header alone. With ProbeDepth::ImageData, the raster probes
 * also walk on to where the image data starts.
 */
#include "sheets/model/ImageProbe.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/Units.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace tamblor::sheets {

namespace {

// Pixels per meter x 0.0254 gives pixels per inch: 3780 per meter is 96.01 DPI.
constexpr double kMetersPerInch = 0.0254;
constexpr double kCentimetersPerInch = 2.54;
// The header of a compressed metafile lies in its first bytes.
constexpr qint64 kGzipHeadBytes = 64 * 1024;

// Both helpers throw a NotAPicture error; being [[noreturn]], they end every path that calls them.
[[noreturn]] void noImageData(const char* format) {
    throw ModelError(QStringLiteral("The %1 picture holds no image data, so it cannot be shown.")
                         .arg(QLatin1String(format)),
                     ErrorKind::NotAPicture);
}

[[noreturn]] void damaged(const char* format) {
    throw ModelError(
        QStringLiteral("The %1 picture's header is damaged.").arg(QLatin1String(format)),
        ErrorKind::NotAPicture);
}

// Bounds-checked reads of little- and big-endian numbers through a ByteReader.
class Bytes {
public:
    Bytes(const ByteReader& read, qint64 size, const char* format)
        : m_read(read), m_size(size), m_format(format) {}

    qint64 size() const { return m_size; }
    // Throws through damaged unless the whole range lies within the picture; writing the test as
    // length > size - offset keeps it from overflowing. The reader may return fewer bytes than
    // asked, so it is called until all arrive, and a result of 0 or -1 before then also counts as
    // damage.
    void get(qint64 offset, void* into, qint64 length) const {
        if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
            damaged(m_format);
        qint64 done = 0;
        while (done < length) {
            qint64 got = m_read(offset + done, static_cast<char*>(into) + done, length - done);
            if (got <= 0)
                damaged(m_format);
            done += got;
        }
    }
    // Reads width bytes (1 to 4) and assembles them in the given byte order: the bytes 01 02 give
    // 0x0102 big-endian and 0x0201 little-endian.
    std::uint32_t number(qint64 offset, int width, bool bigEndian) const {
        unsigned char raw[4] = {};
        get(offset, raw, width);
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
            value |= std::uint32_t(raw[i]) << shift;
        }
        return value;
    }
    std::uint32_t u8(qint64 offset) const { return number(offset, 1, false); }
    std::uint32_t le16(qint64 offset) const { return number(offset, 2, false); }
    std::uint32_t le32(qint64 offset) const { return number(offset, 4, false); }
    std::uint32_t be16(qint64 offset) const { return number(offset, 2, true); }
    std::uint32_t be32(qint64 offset) const { return number(offset, 4, true); }
    const char* format() const { return m_format; }
    // probePlain sets the format once it is known, so damage is reported as, for example, a
    // damaged PNG rather than a damaged picture.
    void setFormat(const char* format) { m_format = format; }

private:
    // Held by reference, so the ByteReader must outlive the Bytes.
    const ByteReader& m_read;
    qint64 m_size;
    const char* m_format;
};

// A zero, negative, NaN or infinite resolution, as when a header carries none, falls back to
// units::kDefaultDpi.
double usableDpi(double dpi) {
    return std::isfinite(dpi) && dpi > 0 ? dpi : units::kDefaultDpi;
}

ImageInfo finish(ImageFormat format, const char* name, std::int64_t width, std::int64_t height,
                 double dpiX, double dpiY) {
    // Sizes arrive as 64-bit values, so an unsigned 32-bit header value or a negative BMP size is
    // judged before narrowing. Zero or negative means no size; anything above INT32_MAX is damage.
    // Points are pixels x 72 / DPI: 960 pixels at 96 DPI give 720 points.
    if (width <= 0 || height <= 0)
        throw ModelError(
            QStringLiteral("The %1 picture has no size (its header says %2 x %3 pixels).")
                .arg(QLatin1String(name))
                .arg(width)
                .arg(height),
            ErrorKind::NotAPicture);
    if (width > INT32_MAX || height > INT32_MAX)
        damaged(name);
    ImageInfo info;
    info.format = format;
    info.pixelWidth = int(width);
    info.pixelHeight = int(height);
    info.dpiX = usableDpi(dpiX);
    info.dpiY = usableDpi(dpiY);
    info.widthPoints = double(width) * units::kPointsPerInch / info.dpiX;
    info.heightPoints = double(height) * units::kPointsPerInch / info.dpiY;
    return info;
}

ImageInfo probePng(const Bytes& b, ProbeDepth depth) {
    // After the 8-byte signature comes the first chunk's length at 8 and its type at 12, then the
    // width at 16 and the height at 20.
    if (b.be32(8) != 13 || b.be32(12) != 0x49484452) // IHDR first, 13 bytes long
        damaged("PNG");
    std::int64_t width = b.be32(16), height = b.be32(20);
    double dpiX = 0, dpiY = 0;
    bool imageData = false;
    // pHYs, when present, comes before the image data.
    for (qint64 at = 33; at + 8 <= b.size();) {
        // Chunks start at 33, past IHDR's 4 length + 4 type + 13 data + 4 CRC bytes. Each chunk is
        // a length, a type, the data and a 4-byte CRC, hence the step of 12 + length.
        std::uint32_t length = b.be32(at), type = b.be32(at + 4);
        if (type == 0x49444154) { // IDAT
            // Image data counts as present when the chunk is non-empty and at least one byte lies
            // past its 8-byte head.
            imageData = length > 0 && at + 8 < b.size();
            break;
        }
        if (type == 0x49454E44) // IEND
            break;
        // pHYs holds X and Y pixels per unit at +8 and +12 and the unit at +16. Only unit 1
        // (meter) gives a resolution; otherwise the DPI stays 0 and finish falls back to the
        // default.
        if (type == 0x70485973 && length >= 9 && b.u8(at + 16) == 1) { // pHYs, per meter
            dpiX = b.be32(at + 8) * kMetersPerInch;
            dpiY = b.be32(at + 12) * kMetersPerInch;
        }
        at += 12 + qint64(length);
    }
    // The size is checked before the image data, so a picture without a size reports that first.
    ImageInfo info = finish(ImageFormat::Png, "PNG", width, height, dpiX, dpiY);
    if (depth == ProbeDepth::ImageData && !imageData)
        noImageData("PNG");
    return info;
}

struct Resolution {
    double x = 0, y = 0;
};

// A TIFF structure (TIFF files, JPEG Exif blocks): image size and resolution tags of the first IFD.
struct TiffFields {
    std::int64_t width = 0, height = 0;
    Resolution resolution;
    // Where the first strip or tile lies, or the list of them (0: no strip or tile tag).
    std::int64_t dataOffset = 0;
};

// base is where the TIFF header starts (0 for a file, just past the Exif id in a JPEG), and every
// offset in the structure counts from it. The first two bytes, "II" or "MM", choose little- or
// big-endian for every later read, and 42 must follow.
TiffFields readTiff(const Bytes& b, qint64 base) {
    bool big = b.le16(base) == 0x4D4D;
    if (!big && b.le16(base) != 0x4949)
        damaged(b.format());
    if (b.number(base + 2, 2, big) != 42)
        damaged(b.format());
    // The first IFD holds a 2-byte entry count, then 12-byte entries: tag, type, count, and a
    // 4-byte value or offset.
    qint64 ifd = base + b.number(base + 4, 4, big);
    std::uint32_t count = b.number(ifd, 2, big);
    TiffFields fields;
    double xRes = 0, yRes = 0;
    std::uint32_t unit = 2;
    // A RATIONAL tag stores an offset to two 4-byte numbers, numerator then denominator. A zero
    // denominator yields 0 instead of dividing.
    auto rational = [&](qint64 entry) {
        qint64 at = base + b.number(entry + 8, 4, big);
        double denominator = b.number(at + 4, 4, big);
        return denominator == 0 ? 0.0 : b.number(at, 4, big) / denominator;
    };
    // Type 3 (SHORT) keeps its value in the first two bytes of the value field; other types are
    // read as 4 bytes.
    auto integer = [&](qint64 entry) -> std::int64_t {
        std::uint32_t type = b.number(entry + 2, 2, big);
        return type == 3 ? b.number(entry + 8, 2, big) : b.number(entry + 8, 4, big);
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        qint64 entry = ifd + 2 + 12 * qint64(i);
        switch (b.number(entry, 2, big)) {
        case 256:
            fields.width = integer(entry);
            break;
        case 257:
            fields.height = integer(entry);
            break;
        case 282:
            xRes = rational(entry);
            break;
        case 283:
            yRes = rational(entry);
            break;
        case 296:
            unit = std::uint32_t(integer(entry));
            break;
        case 273: // StripOffsets
        case 324: // TileOffsets
            fields.dataOffset = base + integer(entry);
            break;
        default:
            break;
        }
    }
    // The unit defaults to 2 (inches) when the tag is absent. Unit 3 is centimeters, so 118 per
    // centimeter becomes 299.72 DPI. Any other unit yields 0, which finish replaces with the
    // default.
    double perInch = unit == 2 ? 1.0 : unit == 3 ? kCentimetersPerInch : 0.0;
    fields.resolution = {xRes * perInch, yRes * perInch};
    return fields;
}

// Walks the markers after the 2-byte start-of-image marker. The first frame header fixes the size,
// taking the JFIF resolution if one was seen and the Exif one otherwise; at Header depth that is
// the result. At ImageData depth the walk goes on to the start of scan and succeeds only if bytes
// follow its header.
ImageInfo probeJpeg(const Bytes& b, ProbeDepth depth) {
    Resolution jfif, exif;
    std::optional<ImageInfo> frame;
    for (qint64 at = 2; at + 4 <= b.size();) {
        // Every segment must start with 0xFF; anything else is damage, not something to skip.
        if (b.u8(at) != 0xFF)
            damaged("JPEG");
        std::uint32_t marker = b.u8(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // TEM and the restart markers 0xD0 to 0xD7 carry no length, so only their 2 marker bytes
        // are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9) // end of image
            break;
        // The length counts itself but not the marker, so the next segment starts at at + 2 +
        // length. A length under 2 ends the walk: with no frame seen the header is damaged,
        // otherwise there is no image data.
        std::uint32_t length = b.be16(at + 2);
        if (length < 2)
            break;
        if (marker == 0xDA) { // start of scan: the image data follows its header
            if (!frame)
                break;
            if (at + 2 + qint64(length) < b.size())
                return *frame;
            noImageData("JPEG");
        }
        qint64 body = at + 4;
        // Markers 0xC0 to 0xCF, except C4, C8 and CC, are frame headers: precision at body, then
        // height at +1 and width at +3.
        bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame && !frame) {
            // The resolution is taken when the frame is met, so a JFIF or Exif segment placed
            // after the frame is not used.
            Resolution dpi = jfif.x > 0 ? jfif : exif;
            frame =
                finish(ImageFormat::Jpeg, "JPEG", b.be16(body + 3), b.be16(body + 1), dpi.x, dpi.y);
            if (depth == ProbeDepth::Header)
                return *frame;
        }
        // JFIF: after the 5-byte id come a 2-byte version, the unit at +7 (1 per inch, 2 per
        // centimeter, 0 none) and the densities at +8 and +10.
        if (marker == 0xE0 && length >= 14) {
            char id[5];
            b.get(body, id, 5);
            std::uint32_t unit = b.u8(body + 7);
            double perInch = unit == 1 ? 1.0 : unit == 2 ? kCentimetersPerInch : 0.0;
            if (std::memcmp(id, "JFIF\0", 5) == 0)
                jfif = {b.be16(body + 8) * perInch, b.be16(body + 10) * perInch};
        } else if (marker == 0xE1 && length >= 16) {
            char id[6];
            b.get(body, id, 6);
            // A damaged Exif block only loses its resolution; the picture stays usable.
            try {
                // The TIFF structure begins after the 6-byte Exif id, and its offsets count from
                // there.
                if (std::memcmp(id, "Exif\0\0", 6) == 0)
                    exif = readTiff(b, body + 6).resolution;
            } catch (const ModelError&) {
                exif = {};
            }
        }
        at += 2 + qint64(length);
    }
    // A frame without a usable start of scan means no image data; no frame at all means a damaged
    // header.
    if (frame)
        noImageData("JPEG");
    throw ModelError(QStringLiteral("The JPEG picture's header is damaged: it has no frame size."),
                     ErrorKind::NotAPicture);
}

ImageInfo probeBmp(const Bytes& b, ProbeDepth depth) {
    // The 14-byte file header holds the pixel offset at 10. The info header's size at 14 tells the
    // 12-byte core form from the 40-byte and larger forms, whose width, height and pixels per
    // meter (at 38 and 42) are signed 32-bit values.
    std::uint32_t header = b.le32(14);
    ImageInfo info;
    if (header == 12) { // OS/2 core header: 16-bit sizes, no resolution
        info = finish(ImageFormat::Bmp, "BMP", b.le16(18), b.le16(20), 0, 0);
    } else {
        if (header < 40)
            damaged("BMP");
        auto width = std::int32_t(b.le32(18));
        auto height = std::int32_t(b.le32(22));
        // A negative height is a top-down bitmap.
        std::int64_t rows = height < 0 ? -std::int64_t(height) : height;
        info =
            finish(ImageFormat::Bmp, "BMP", width, rows, std::int32_t(b.le32(38)) * kMetersPerInch,
                   std::int32_t(b.le32(42)) * kMetersPerInch);
    }
    // The pixels start at the offset in the file header, after the info header.
    std::int64_t pixels = b.le32(10);
    // At ImageData depth the pixels must begin after both headers and before the end of the file;
    // with a 40-byte header, the earliest valid offset is 54.
    if (depth == ProbeDepth::ImageData &&
        (pixels < 14 + std::int64_t(header) || pixels >= b.size()))
        noImageData("BMP");
    return info;
}

// A GIF holds its frames after the colour table, among extension blocks.
ImageInfo probeGif(const Bytes& b, ProbeDepth depth) {
    // The logical screen size at 6 and 8 is the picture's size. GIF carries no resolution, so the
    // default DPI is used.
    ImageInfo info = finish(ImageFormat::Gif, "GIF", b.le16(6), b.le16(8), 0, 0);
    if (depth == ProbeDepth::Header)
        return info;
    std::uint32_t flags = b.u8(10);
    // The global colour table, present when bit 0x80 is set, holds 3 x 2^(n+1) bytes for n = flags
    // & 7. For example, n = 7 gives 768 bytes after the 13-byte header and screen descriptor.
    qint64 at = 13 + ((flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0);
    while (at < b.size()) {
        std::uint32_t block = b.u8(at);
        // 0x2C begins a 10-byte image descriptor, and at least one more byte must follow it for
        // image data.
        if (block == 0x2C) { // image descriptor, then the image's data
            if (at + 11 < b.size())
                return info;
            break;
        }
        if (block != 0x21 || at + 2 >= b.size()) // trailer or anything else
            break;
        // An extension is 0x21 and a label, then sub-blocks each led by its length, ended by a
        // zero-length block that ++at steps past.
        at += 2;
        for (std::uint32_t length; at < b.size() && (length = b.u8(at)) != 0;)
            at += 1 + qint64(length);
        ++at;
    }
    noImageData("GIF");
}

ImageInfo probeTiff(const Bytes& b, ProbeDepth depth) {
    // The tags may come in any order. The resolution is optional, but finish refuses a picture
    // whose width or height tag is missing.
    TiffFields fields = readTiff(b, 0);
    ImageInfo info = finish(ImageFormat::Tiff, "TIFF", fields.width, fields.height,
                            fields.resolution.x, fields.resolution.y);
    // Image data counts as present when a strip or tile offset tag points inside the file.
    if (depth == ProbeDepth::ImageData && (fields.dataOffset <= 0 || fields.dataOffset >= b.size()))
        noImageData("TIFF");
    return info;
}

// Metafiles carry their size in their header: the EMF frame in 0.01 mm, the placeable WMF box in
// units per inch.
ImageInfo metafile(ImageFormat format, const char* name, double widthInches, double heightInches) {
    // The negated tests also refuse NaN. The pixel size is the natural size at units::kDefaultDpi,
    // at least 1. The points then replace those finish derived, so they follow the header's inches
    // exactly: 2 inches give 144 points.
    if (!(widthInches > 0) || !(heightInches > 0))
        throw ModelError(
            QStringLiteral("The %1 picture has no size in its header.").arg(QLatin1String(name)),
            ErrorKind::NotAPicture);
    auto pixels = [](double inches) {
        return std::int64_t(std::llround(inches * units::kDefaultDpi));
    };
    ImageInfo info = finish(format, name, std::max<std::int64_t>(1, pixels(widthInches)),
                            std::max<std::int64_t>(1, pixels(heightInches)), 0, 0);
    info.widthPoints = widthInches * units::kPointsPerInch;
    info.heightPoints = heightInches * units::kPointsPerInch;
    return info;
}

// The picture covers its bounds (device pixels, inclusive) at the reference device's pixel
// size; without a usable reference device, the frame (0.01 mm) gives the size.
ImageInfo probeEmf(const Bytes& b) {
    // Header fields are signed 32-bit values: bounds at 8 to 20 (left, top, right, bottom), frame
    // at 24 to 36, reference device size in pixels at 72 and 76, and in millimeters at 80 and 84.
    auto coordinate = [&](qint64 at) { return double(std::int32_t(b.le32(at))); };
    constexpr double kMillimetersPerInch = 25.4;
    constexpr double kHundredthsMmPerInch = 2540.0;
    double deviceX = coordinate(72), deviceY = coordinate(76);
    double millimetersX = coordinate(80), millimetersY = coordinate(84);
    // Example: bounds 0 to 959 on a device 1920 pixels and 480 mm wide give 960 x 480 / 1920 = 240
    // mm, about 9.45 inches.
    if (deviceX > 0 && deviceY > 0 && millimetersX > 0 && millimetersY > 0) {
        double width = coordinate(16) - coordinate(8) + 1;
        double height = coordinate(20) - coordinate(12) + 1;
        return metafile(ImageFormat::Emf, "EMF",
                        width * millimetersX / deviceX / kMillimetersPerInch,
                        height * millimetersY / deviceY / kMillimetersPerInch);
    }
    // The frame is in hundredths of a millimeter, so a width of 25400 gives 10 inches.
    double width = coordinate(32) - coordinate(24);
    double height = coordinate(36) - coordinate(28);
    return metafile(ImageFormat::Emf, "EMF", width / kHundredthsMmPerInch,
                    height / kHundredthsMmPerInch);
}

ImageInfo probeWmf(const Bytes& b) {
    // The placeable header holds the bounding box (left, top, right, bottom) as signed 16-bit
    // values at 6 to 12, and the units per inch at 14.
    auto coordinate = [&](qint64 at) { return double(std::int16_t(b.le16(at))); };
    double perInch = b.le16(14);
    if (perInch <= 0)
        damaged("WMF");
    // Absolute differences give a size even when a box runs right to left: 2880 units at 1440 per
    // inch is 2 inches.
    return metafile(ImageFormat::Wmf, "WMF", std::abs(coordinate(10) - coordinate(6)) / perInch,
                    std::abs(coordinate(12) - coordinate(8)) / perInch);
}

// The start of a gzip stream, inflated.
QByteArray inflateHead(const Bytes& b) {
    // At most the first 64 KiB of compressed bytes are read and inflated once into a 64 KiB
    // buffer. Adding 16 to MAX_WBITS tells zlib to expect a gzip wrapper.
    QByteArray packed(int(std::min<qint64>(b.size(), kGzipHeadBytes)), Qt::Uninitialized);
    b.get(0, packed.data(), packed.size());
    QByteArray head(int(kGzipHeadBytes), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        damaged("compressed");
    stream.next_in = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(head.data());
    stream.avail_out = uInt(head.size());
    // Z_BUF_ERROR is accepted because the input is cut short, or the output fills, before the
    // stream ends; whatever was produced is the head.
    int result = inflate(&stream, Z_SYNC_FLUSH);
    qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        damaged("compressed");
    head.truncate(int(produced));
    return head;
}

ImageInfo probePlain(Bytes& b, ProbeDepth depth) {
    unsigned char magic[8] = {};
    b.get(0, magic, std::min<qint64>(8, b.size()));
    // A signature longer than the file never matches, so a short file is not judged by the zeroes
    // left in magic.
    auto starts = [&](const char* with, size_t length) {
        return qint64(length) <= b.size() && std::memcmp(magic, with, length) == 0;
    };
    // Each branch sets the format name on Bytes before calling its probe, so errors name that
    // format.
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return b.setFormat("PNG"), probePng(b, depth);
    if (starts("\xFF\xD8\xFF", 3))
        return b.setFormat("JPEG"), probeJpeg(b, depth);
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return b.setFormat("GIF"), probeGif(b, depth);
    if (starts("BM", 2))
        return b.setFormat("BMP"), probeBmp(b, depth);
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return b.setFormat("TIFF"), probeTiff(b, depth);
    // The metafile probes read only the header and take no depth.
    if (starts("\xD7\xCD\xC6\x9A", 4))
        return b.setFormat("WMF"), probeWmf(b);
    // EMF also needs 88 bytes, the end of the millimeter size read at 84, besides the signature at
    // 40.
    if (starts("\x01\0\0\0", 4) && b.size() >= 88 && b.le32(40) == 0x464D4520) // " EMF"
        return b.setFormat("EMF"), probeEmf(b);
    throw ModelError(QStringLiteral("The file is not a picture in a format that a workbook can "
                                    "hold (PNG, JPEG, GIF, BMP, TIFF, EMF or WMF)."),
                     ErrorKind::NotAPicture);
}

} // namespace

// Checks the two gzip magic bytes 1F 8B.
bool isGzip(const QByteArray& head) {
    return head.startsWith("\x1F\x8B");
}

ImageInfo probeImage(const ByteReader& read, qint64 size, ProbeDepth depth) {
    Bytes bytes(read, size, "picture");
    // A gzip stream inside the inflated head is refused rather than inflated again, so the
    // recursion stops after one level.
    if (size >= 2 && bytes.be16(0) == 0x1F8B) {
        QByteArray inner = inflateHead(bytes);
        if (isGzip(inner))
            throw ModelError(QStringLiteral("The compressed picture holds another compressed file, "
                                            "not a picture."),
                             ErrorKind::NotAPicture);
        // Only the inflated head is at hand: the metafiles inside carry no separate image data.
        return probeImage(inner, ProbeDepth::Header);
    }
    return probePlain(bytes, depth);
}

ImageInfo probeImage(const QByteArray& data, ProbeDepth depth) {
    // Adapts a byte array to a ByteReader: a read at or past the end gives 0, and a read near the
    // end is shortened to what remains.
    ByteReader read = [&data](qint64 offset, char* into, qint64 length) -> qint64 {
        if (offset >= data.size())
            return 0;
        qint64 count = std::min<qint64>(length, data.size() - offset);
        std::memcpy(into, data.constData() + offset, size_t(count));
        return count;
    };
    return probeImage(read, data.size(), depth);
}

} // namespace tamblor::sheets
