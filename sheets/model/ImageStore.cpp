/*
 * Copies pictures into one append-only spool file and hands out CapturedImage objects that read
 * their bytes back from it by offset. capture reads a file, inflating gzip on the way; through
 * Intake it computes the CRC and keeps the first megabyte in the spool's head buffer. It then
 * probes that head, reading from the spool past it, for the picture's header, and cuts a refused
 * picture off the spool again. An SVG drawing is kept as it is, and a PNG rendered from it is
 * captured beside it through captureBytes. Every image shares the spool through a shared_ptr, so
 * the file stays open while any image lives.
 */
#include "sheets/model/ImageStore.h"

#include "sheets/model/ImageProbe.h"
#include "sheets/model/ModelError.h"
#include "sheets/model/SvgPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <libdeflate.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamblor::sheets {

namespace {

// 1 MiB: the unit of every copy and the size of the kept head.
constexpr qint64 kCopyChunk = 1 << 20;
// Compressed metafiles are expanded on capture; this bounds a hostile one.
constexpr qint64 kMaxInflatedSize = qint64(1) << 30;
// The PNG drawn of an SVG drawing is its natural size in pixels, but no larger than this on its
// long side: it is only for readers that draw no SVG, and a huge one would cost memory.
constexpr int kLongestSvgPng = 4096;

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// The spool file: append-only, unnamed, open for the store's (and its images') lifetime.
struct ImageSpool {
    // The spool file's descriptor, -1 until ImageStore opens it.
    int fd = -1;
    // The spool's length: each capture starts writing at this offset.
    qint64 end = 0;
    // The first chunk of the picture being captured, reused from one capture to the next: a new
    // megabyte each time would be a new mapping that the kernel clears page by page.
    std::unique_ptr<char[]> head{new char[kCopyChunk]};
    ~ImageSpool() {
        if (fd >= 0)
            ::close(fd);
    }
    // pread at an absolute offset, retried when a signal interrupts it; a short count or -1 is
    // passed on to the caller.
    qint64 read(qint64 offset, char* into, qint64 length) const {
        for (;;) {
            ssize_t got = ::pread(fd, into, size_t(length), offset);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }
    // Writes at end with pwrite and advances end by what each call took. A zero count is treated
    // as failure, so the loop cannot spin.
    void writeAll(const char* data, qint64 length) {
        while (length > 0) {
            ssize_t put = ::pwrite(fd, data, size_t(length), end);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                throw ModelError(
                    QStringLiteral("The picture could not be stored: %1.").arg(systemError()));
            end += put;
            data += put;
            length -= put;
        }
    }
};

namespace {

// A picture as a range of the spool (offset and size), with its probed header and the CRC of its
// bytes as the content key.
class SpoolImage final : public CapturedImage {
public:
    SpoolImage(std::shared_ptr<const ImageSpool> spool, qint64 offset, qint64 size, ImageInfo info,
               std::uint32_t crc)
        : m_spool(std::move(spool)), m_offset(offset), m_size(size), m_info(info), m_crc(crc) {}
    const ImageInfo& info() const override { return m_info; }
    qint64 size() const override { return m_size; }
    qint64 read(qint64 offset, char* into, qint64 length) const override {
        // Reads are clipped to the picture's own range, so they stop at its end rather than
        // running into the next picture's bytes.
        if (offset < 0 || offset >= m_size)
            return 0;
        return m_spool->read(m_offset + offset, into, std::min(length, m_size - offset));
    }
    std::uint32_t contentKey() const override { return m_crc; }
    // Exposes the spool's descriptor and the picture's start, so the bytes can be taken straight
    // from the file.
    std::optional<FileSpan> fileSpan() const override { return FileSpan{m_spool->fd, m_offset}; }

private:
    std::shared_ptr<const ImageSpool> m_spool;
    qint64 m_offset;
    qint64 m_size;
    ImageInfo m_info;
    std::uint32_t m_crc;
};

// A PNG drawn from an SVG drawing, shown at the drawing's natural size, with the drawing beside.
class SvgFallbackImage final : public CapturedImage {
public:
    SvgFallbackImage(std::shared_ptr<const CapturedImage> png,
                     std::shared_ptr<const CapturedImage> svg)
        : m_png(std::move(png)), m_svg(std::move(svg)), m_info(m_png->info()) {
        m_info.widthPoints = m_svg->info().widthPoints;
        m_info.heightPoints = m_svg->info().heightPoints;
    }
    const ImageInfo& info() const override { return m_info; }
    qint64 size() const override { return m_png->size(); }
    qint64 read(qint64 offset, char* into, qint64 length) const override {
        return m_png->read(offset, into, length);
    }
    // Bytes, key and file span all come from the PNG; only svgSource gives the drawing.
    std::uint32_t contentKey() const override { return m_png->contentKey(); }
    std::optional<FileSpan> fileSpan() const override { return m_png->fileSpan(); }
    std::shared_ptr<const CapturedImage> svgSource() const override { return m_svg; }

private:
    std::shared_ptr<const CapturedImage> m_png;
    std::shared_ptr<const CapturedImage> m_svg;
    ImageInfo m_info;
};

class ReadFile {
public:
    explicit ReadFile(const QString& path)
        // Non-blocking, so that a named pipe is refused instead of waited on.
        : m_fd(::open(QFile::encodeName(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~ReadFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Bytes on their way into the spool: summed as they pass, and their first megabyte kept for the
// header probe, so that neither reads them back.
struct Intake {
    ImageSpool& spool;
    std::uint32_t crc = 0;
    qint64 headSize = 0; // bytes kept in spool.head
    // Every stored byte passes through here, so crc covers the captured bytes exactly as stored
    // (inflated, for gzip).
    void store(const char* data, qint64 length) {
        crc = libdeflate_crc32(crc, data, size_t(length));
        spool.writeAll(data, length);
    }
    // Copies only what still fits in the 1 MiB head; the rest is stored but not kept.
    void keepHead(const char* data, qint64 length) {
        const qint64 kept = std::min(kCopyChunk - headSize, length);
        if (kept > 0)
            std::memcpy(spool.head.get() + headSize, data, size_t(kept));
        headSize += std::max<qint64>(kept, 0);
    }
};

// Up to `length` bytes, fewer only at the end of the file.
qint64 readFull(int from, char* into, qint64 length) {
    // Loops over short reads and EINTR until length bytes arrive or the file ends; a read error
    // throws.
    qint64 done = 0;
    while (done < length) {
        ssize_t got = ::read(from, into + done, size_t(length - done));
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ModelError(
                QStringLiteral("The picture file could not be read: %1.").arg(systemError()));
        done += got;
    }
    return done;
}

void copyPlain(int from, Intake& intake) {
    // The first chunk is read straight into the head buffer, so the probe can use it without a
    // further copy.
    const qint64 first = readFull(from, intake.spool.head.get(), kCopyChunk);
    intake.headSize = first;
    intake.store(intake.spool.head.get(), first);
    // Fewer bytes than a full chunk means the file has ended.
    if (first < kCopyChunk)
        return;
    std::vector<char> buffer(static_cast<size_t>(kCopyChunk));
    while (qint64 got = readFull(from, buffer.data(), kCopyChunk))
        intake.store(buffer.data(), got);
}

void inflateInto(int from, Intake& intake) {
    ImageSpool& spool = intake.spool;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw ModelError(QStringLiteral("The compressed picture could not be expanded."),
                         ErrorKind::NotAPicture);
    std::vector<char> in(kCopyChunk), out(kCopyChunk);
    qint64 start = spool.end;
    int result = Z_OK;
    // Reads 1 MiB of compressed input at a time and inflates it in 1 MiB pieces until the stream
    // ends. Bytes after the end of the first gzip member are not read.
    while (result != Z_STREAM_END) {
        ssize_t got = ::read(from, in.data(), in.size());
        if (got < 0 && errno == EINTR)
            continue;
        // End of file or a read error leaves the loop; the check after the loop turns an
        // unfinished stream into an error.
        if (got <= 0)
            break;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(got);
        while (stream.avail_in > 0 && result != Z_STREAM_END) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            result = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible with the present input; it is not
            // damage.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                inflateEnd(&stream);
                throw ModelError(QStringLiteral("The compressed picture is damaged."),
                                 ErrorKind::NotAPicture);
            }
            const qint64 produced = qint64(out.size() - stream.avail_out);
            intake.keepHead(out.data(), produced);
            intake.store(out.data(), produced);
            // Checked after each piece against the bytes this capture has added, so at most one 1
            // MiB piece is written past the 1 GiB limit before the picture is refused.
            if (spool.end - start > kMaxInflatedSize) {
                inflateEnd(&stream);
                throw ModelError(QStringLiteral("The compressed picture expands beyond 1 GB."),
                                 ErrorKind::NotAPicture);
            }
        }
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw ModelError(QStringLiteral("The compressed picture is damaged: it ends too early."),
                         ErrorKind::NotAPicture);
}

} // namespace

ImageStore::ImageStore(const QString& folder) : m_spool(std::make_shared<ImageSpool>()) {
    // An empty folder means the system's temporary folder.
    QString where = folder.isEmpty() ? QDir::tempPath() : folder;
    QByteArray encoded = QFile::encodeName(where);
    // O_TMPFILE creates a file with no name in that folder, so nothing is left behind once the
    // descriptor closes.
    m_spool->fd = ::open(encoded.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_spool->fd < 0) {
        // Without unnamed files: a named one, removed at once.
        QByteArray pattern = encoded + "/tamblor-pictures-XXXXXX";
        // mkostemp fills in the XXXXXX; unlinking the file at once leaves only the open
        // descriptor.
        m_spool->fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_spool->fd >= 0)
            ::unlink(pattern.constData());
    }
    if (m_spool->fd < 0)
        throw ModelError(QStringLiteral("No file for the workbook's pictures could be created in "
                                        "\"%1\": %2.")
                             .arg(where, systemError()));
}

ImageStore::~ImageStore() = default;

std::shared_ptr<const CapturedImage> ImageStore::capture(const QString& path) {
    QString name = QFileInfo(path).fileName();
    ReadFile file(path);
    struct stat status {};
    // The file is opened first and then checked with fstat on the same descriptor, so the file
    // tested is the file read.
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0)
        throw ModelError(QStringLiteral("The picture \"%1\" cannot be inserted: the file cannot be "
                                        "read (%2).")
                             .arg(name, systemError()));
    // Directories, devices, pipes and sockets are refused.
    if (!S_ISREG(status.st_mode))
        throw ModelError(
            QStringLiteral("The picture \"%1\" cannot be inserted: it is not a file.").arg(name));
    unsigned char magic[2] = {};
    // pread leaves the file position at 0, so the copy below still starts at the first byte.
    bool gzip = ::pread(file.fd(), magic, 2, 0) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
    // The picture starts where the spool now ends; on failure the spool is cut back to here.
    qint64 start = m_spool->end;
    try {
        Intake intake{*m_spool};
        if (gzip)
            inflateInto(file.fd(), intake);
        else
            copyPlain(file.fd(), intake);
        // The header is read from the captured bytes, so it always describes the stored ones.
        qint64 size = m_spool->end - start;
        // An empty file fails here, before any probe.
        if (size == 0)
            throw ModelError(QStringLiteral("The file is empty."), ErrorKind::NotAPicture);
        auto spool = m_spool;
        const char* head = m_spool->head.get();
        const qint64 headSize = intake.headSize;
        // When looksLikeSvg accepts the kept head, captureSvg handles the picture instead of the
        // probe.
        if (looksLikeSvg(head, headSize))
            return captureSvg(start, size, intake.crc);
        // Probe reads that lie wholly within the kept head are served from memory; reads beyond
        // it, or straddling its end, go to the spool at start + offset.
        ImageInfo info = probeImage(
            [&](qint64 offset, char* into, qint64 length) -> qint64 {
                length = std::min(length, size - offset);
                if (offset < 0 || length <= 0)
                    return 0;
                if (offset + length <= headSize) {
                    std::memcpy(into, head + offset, size_t(length));
                    return length;
                }
                return spool->read(start + offset, into, length);
            },
            size);
        // The image holds the spool too, so it keeps the file open beyond the store's own
        // lifetime.
        return std::make_shared<SpoolImage>(m_spool, start, size, info, intake.crc);
    } catch (const ModelError& error) {
        // The refused bytes are given back; the next capture overwrites them.
        if (::ftruncate(m_spool->fd, start) == 0)
            m_spool->end = start;
        // Rethrown with the file's name and the original error kind.
        throw ModelError(QStringLiteral("The picture \"%1\" cannot be inserted: %2")
                             .arg(name, error.description()),
                         error.kind());
    }
}

std::shared_ptr<const CapturedImage> ImageStore::captureBytes(const QByteArray& bytes) {
    // Probed before anything is written, so bytes that are no picture never reach the spool. Gzip
    // bytes that hold a picture pass the probe, which reads their inner header, and are refused
    // after it.
    ImageInfo info = probeImage(bytes);
    if (isGzip(bytes))
        throw ModelError(QStringLiteral("Compressed pictures are taken from files only."));
    qint64 start = m_spool->end;
    m_spool->writeAll(bytes.constData(), bytes.size());
    return std::make_shared<SpoolImage>(
        m_spool, start, bytes.size(), info,
        libdeflate_crc32(0, bytes.constData(), size_t(bytes.size())));
}

// The SVG drawing captured at `start`, with a PNG of it drawn at its natural size.
std::shared_ptr<const CapturedImage> ImageStore::captureSvg(qint64 start, qint64 size,
                                                            std::uint32_t crc) {
    // The whole drawing is read back from the spool, since the head holds at most its first
    // megabyte.
    QByteArray bytes(size, Qt::Uninitialized);
    if (m_spool->read(start, bytes.data(), size) != size)
        throw ModelError(
            QStringLiteral("The picture could not be read back: %1.").arg(systemError()));
    // Rendered with its long side capped at kLongestSvgPng pixels.
    const SvgPicture drawn = renderSvg(bytes, kLongestSvgPng);
    ImageInfo info;
    info.format = ImageFormat::Svg;
    info.widthPoints = drawn.widthPoints;
    info.heightPoints = drawn.heightPoints;
    // The pixel size is the natural size at 96 pixels per inch: 72 points give 96 pixels.
    info.pixelWidth = int(std::lround(drawn.widthPoints * 96.0 / 72.0));
    info.pixelHeight = int(std::lround(drawn.heightPoints * 96.0 / 72.0));
    auto svg = std::make_shared<SpoolImage>(m_spool, start, size, info, crc);
    // The PNG is captured after the drawing, so it lies later in the spool; the drawing keeps its
    // own range and CRC.
    return std::make_shared<SvgFallbackImage>(captureBytes(drawn.png), std::move(svg));
}

qint64 ImageStore::spoolSize() const {
    // The spool only grows, except when a failed capture is cut back, so this count includes the
    // bytes of every picture still stored.
    return m_spool->end;
}

} // namespace tamblor::sheets
