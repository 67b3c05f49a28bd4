/*
 * Holds every part of the package being saved and writes them out as a new zip. Parts from the
 * opened file stay as references to their entries and are copied without recompressing. Parts set
 * through setBytes are deflated in one piece, and parts set through setMedia are read from their
 * CapturedImage as they are written. Part names are matched without regard to case through
 * m_index. m_stems and m_nextNumber let unusedName choose numbered names that are still free.
 * Parts are written in the order they were first added, and put keeps a replaced part in its old
 * place.
 */
#include "sheets/package/PackageParts.h"

#include "sheets/model/ModelError.h"
#include "sheets/package/PartName.h"
#include "sheets/package/ZipWriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <memory>

namespace tamblor::sheets {

namespace {

// Markup larger than 1 MiB is deflated at level 1, smaller markup at level 9.
constexpr qsizetype kFastDeflateFrom = 1 << 20;

// Size of the read and output buffers, 1 MiB.
constexpr qint64 kChunk = 1 << 20;

// PNG, JPEG and GIF are stored as they are, since their bytes are already compressed.
bool alreadyCompressed(const CapturedImage& image) {
    ImageFormat format = image.info().format;
    return format == ImageFormat::Png || format == ImageFormat::Jpeg || format == ImageFormat::Gif;
}

// Grows the shared buffer to at least one chunk and never shrinks it, so one allocation serves
// every entry of a save.
void readInto(std::vector<char>& buffer) {
    if (buffer.size() < size_t(kChunk))
        buffer.resize(size_t(kChunk));
}

// An entry of the opened package, its compressed bytes as they are.
void writeCopied(ZipWriter& writer, zip_t* source, qint64 index, const QString& name,
                 std::vector<char>& buffer) {
    // Each read failure raises the same error naming the part.
    auto damaged = [&]() {
        return ModelError(
            QStringLiteral("the opened workbook's part \"%1\" cannot be read").arg(name));
    };
    zip_stat_t stat;
    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
    // Without the sizes, CRC and method the entry could not be written again without inflating it,
    // so their absence counts as damage.
    if (zip_stat_index(source, zip_uint64_t(index), 0, &stat) != 0 ||
        (stat.valid & kNeeded) != kNeeded)
        throw damaged();
    // An encrypted entry is refused, because its raw bytes cannot be copied as plain compressed
    // data.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw ModelError(
            QStringLiteral("the opened workbook's part \"%1\" is encrypted").arg(name));
    ZipWriter::Entry entry;
    entry.name = name.toUtf8();
    entry.method = stat.comp_method;
    entry.crc = stat.crc;
    entry.size = stat.size;
    entry.compressedSize = stat.comp_size;
    // The entry keeps its own modification time when the directory has one, else it takes the
    // current time.
    ZipWriter::toDos((stat.valid & ZIP_STAT_MTIME) ? qint64(stat.mtime)
                                                   : QDateTime::currentSecsSinceEpoch(),
                     entry.dosTime, entry.dosDate);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(source, zip_uint64_t(index), 0, &opsys, &attributes) ==
        0) {
        // The high byte is the host system read from the source entry, the low byte comes from
        // ZipWriter::kUnixMadeBy.
        entry.madeBy = std::uint16_t((opsys << 8) | (ZipWriter::kUnixMadeBy & 0xFF));
        entry.externalAttributes = attributes;
    }
    // ZIP_FL_COMPRESSED gives the raw compressed bytes, so they pass through without being
    // inflated and deflated again.
    zip_file_t* file = zip_fopen_index(source, zip_uint64_t(index), ZIP_FL_COMPRESSED);
    if (!file)
        throw damaged();
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
    writer.begin(entry);
    readInto(buffer);
    zip_uint64_t done = 0;
    // Reads until the recorded compressed size is reached; a read returning zero or an error
    // before then is damage.
    while (done < stat.comp_size) {
        const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got <= 0)
            throw damaged();
        writer.write(buffer.data(), got);
        done += zip_uint64_t(got);
    }
    if (done != stat.comp_size)
        throw damaged();
}

// A picture's bytes, stored as they are: copied from the file that holds them where there is one
// (their CRC-32 then is the image's key), else read through memory and summed on the way.
void writeStored(ZipWriter& writer, ZipWriter::Entry entry, const CapturedImage& image,
                 std::vector<char>& buffer) {
    entry.method = ZIP_CM_STORE;
    entry.size = entry.compressedSize = std::uint64_t(image.size());
    // With a file span the bytes are copied by descriptor, and the CRC is taken from contentKey,
    // which must then be the CRC-32 of exactly these bytes.
    if (auto span = image.fileSpan()) {
        entry.crc = image.contentKey();
        writer.begin(entry);
        writer.copy(span->fd, span->offset, image.size());
        return;
    }
    writer.begin(entry);
    readInto(buffer);
    // Otherwise the CRC is summed chunk by chunk as the bytes pass through, and given to the
    // writer once all are written.
    std::uint32_t crc = 0;
    for (qint64 at = 0; at < image.size();) {
        const qint64 got = image.read(at, buffer.data(), qint64(buffer.size()));
        if (got <= 0)
            throw ModelError(QStringLiteral("a picture's stored bytes could not be read"));
        crc = libdeflate_crc32(crc, buffer.data(), size_t(got));
        writer.write(buffer.data(), got);
        at += got;
    }
    writer.complete(crc, entry.size);
}

// A picture in a format that compresses (BMP, TIFF, metafiles), deflated as it is read.
void writeDeflatedImage(ZipWriter& writer, ZipWriter::Entry entry, const CapturedImage& image,
                        std::vector<char>& buffer) {
    z_stream stream{};
    // A negative window size gives raw deflate with no zlib header or trailer, the form a zip
    // entry stores.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw ModelError(QStringLiteral("a picture could not be compressed"));
    std::unique_ptr<z_stream, int (*)(z_stream*)> ender(&stream, deflateEnd);
    entry.method = ZIP_CM_DEFLATE;
    entry.size = std::uint64_t(image.size());
    // The writer gets an upper bound on the compressed size before any bytes, because the real
    // size is known only at the end.
    entry.compressedBound = deflateBound(&stream, uLong(image.size()));
    writer.begin(entry);
    readInto(buffer);
    std::vector<char> out(static_cast<size_t>(kChunk));
    std::uint32_t crc = 0;
    std::uint64_t written = 0;
    qint64 at = 0;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        // Past the end nothing is read, so an empty image goes straight to Z_FINISH with a CRC
        // over no bytes.
        const qint64 got =
            at < image.size() ? image.read(at, buffer.data(), qint64(buffer.size())) : 0;
        // Zero bytes before the end means a short read and fails the save.
        if (got < 0 || (got == 0 && at < image.size()))
            throw ModelError(QStringLiteral("a picture's stored bytes could not be read"));
        crc = libdeflate_crc32(crc, buffer.data(), size_t(got));
        at += got;
        // The pass that reaches the image's size asks deflate to finish, which ends the outer
        // loop.
        flush = at >= image.size() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_in = uInt(got);
        // Output is drained until deflate leaves room in the buffer, so one input chunk may
        // produce several writes.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
                throw ModelError(QStringLiteral("a picture could not be compressed"));
            const qint64 produced = qint64(out.size() - stream.avail_out);
            writer.write(out.data(), produced);
            written += std::uint64_t(produced);
        } while (stream.avail_out == 0);
    }
    // The compressed size is what deflate produced in all, counted across the writes.
    writer.complete(crc, written);
}

void writeMedia(ZipWriter& writer, const ZipWriter::Entry& entry, const CapturedImage& image,
                std::int32_t method, std::vector<char>& buffer) {
    if (method == ZIP_CM_STORE)
        writeStored(writer, entry, image, buffer);
    else
        writeDeflatedImage(writer, entry, image, buffer);
}

// New or changed markup, deflated in one piece. Large rewritten parts (a long sheet that gained
// a drawing) repeat themselves: the fastest level packs them almost as small, many times faster.
void writeDeflated(ZipWriter& writer, ZipWriter::Entry entry, const QByteArray& bytes) {
    // A part of exactly 1 MiB still gets level 9; only larger ones get level 1.
    const int level = bytes.size() > kFastDeflateFrom ? 1 : 9;
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(level), libdeflate_free_compressor);
    if (!compressor)
        throw ModelError(QStringLiteral("there is not enough memory"));
    // The output buffer is sized by the compressor's bound, so compression never needs to grow it;
    // a result of 0 means it failed.
    QByteArray packed(
        qsizetype(libdeflate_deflate_compress_bound(compressor.get(), size_t(bytes.size()))),
        Qt::Uninitialized);
    const size_t size =
        libdeflate_deflate_compress(compressor.get(), bytes.constData(), size_t(bytes.size()),
                                    packed.data(), size_t(packed.size()));
    if (size == 0)
        throw ModelError(QStringLiteral("a part could not be compressed"));
    entry.method = ZIP_CM_DEFLATE;
    entry.crc = libdeflate_crc32(0, bytes.constData(), size_t(bytes.size()));
    entry.size = std::uint64_t(bytes.size());
    entry.compressedSize = size;
    writer.begin(entry);
    writer.write(packed.constData(), qint64(size));
}

} // namespace

// "xl/media/image1" for "xl/media/image1.png", lower case: the names unusedName() counts.
QString PackageParts::stemOf(const QString& part) {
    // A dot counts only after the last slash: "xl/media.d/image" keeps its whole name.
    int dot = part.lastIndexOf(QLatin1Char('.'));
    return (dot > part.lastIndexOf(QLatin1Char('/')) ? part.left(dot) : part).toLower();
}

// Without a source the set starts empty, for a workbook created from nothing.
PackageParts::PackageParts(std::shared_ptr<ZipReader> source) : m_source(std::move(source)) {
    if (!m_source)
        return;
    const auto& names = m_source->names();
    for (size_t i = 0; i < names.size(); ++i) {
        // Directory entries, empty names and names repeated in another case are skipped, so the
        // first entry of a name wins.
        if (names[i].isEmpty() || names[i].endsWith(QLatin1Char('/')) || contains(names[i]))
            continue;
        put(names[i]).sourceIndex = qint64(i);
    }
}

// Lookup is by lower-cased name, so "XL/Workbook.xml" finds "xl/workbook.xml".
PackageParts::Part* PackageParts::find(const QString& part) {
    auto it = m_index.constFind(part.toLower());
    return it == m_index.constEnd() ? nullptr : &m_parts[*it];
}

const PackageParts::Part* PackageParts::find(const QString& part) const {
    auto it = m_index.constFind(part.toLower());
    return it == m_index.constEnd() ? nullptr : &m_parts[*it];
}

PackageParts::Part& PackageParts::put(const QString& part) {
    if (Part* existing = find(part)) {
        *existing = Part{existing->name, -1, {}, {}};
        return *existing;
    }
    m_index.insert(part.toLower(), m_parts.size());
    m_stems.insert(stemOf(part));
    m_parts.push_back(Part{part, -1, {}, {}});
    return m_parts.back();
}

bool PackageParts::contains(const QString& part) const {
    return find(part) != nullptr;
}

QByteArray PackageParts::read(const QString& part, qint64 limit) const {
    const Part* found = find(part);
    if (!found)
        throw ModelError(
            QStringLiteral("The workbook is damaged: its part \"%1\" is missing.").arg(part));
    // A copied entry is read from the source, then an image's bytes, then stored markup, in that
    // order.
    if (found->sourceIndex >= 0)
        return m_source->read(m_source->names()[size_t(found->sourceIndex)], limit);
    if (found->image)
        return found->image->bytes();
    return found->bytes;
}

void PackageParts::setBytes(const QString& part, QByteArray bytes) {
    put(part).bytes = std::move(bytes);
}

void PackageParts::setMedia(const QString& part, std::shared_ptr<const CapturedImage> image) {
    put(part).image = std::move(image);
}

// Erasing shifts later indices, so the name index and stems are rebuilt; the number counters are
// cleared, and the next unusedName starts again at 1 and skips stems still in use.
void PackageParts::remove(const QString& part) {
    auto it = m_index.find(part.toLower());
    if (it == m_index.end())
        return;
    size_t removed = *it;
    m_parts.erase(m_parts.begin() + long(removed));
    m_index.clear();
    m_stems.clear();
    m_nextNumber.clear();
    for (size_t i = 0; i < m_parts.size(); ++i) {
        m_index.insert(m_parts[i].name.toLower(), i);
        m_stems.insert(stemOf(m_parts[i].name));
    }
}

QString PackageParts::unusedName(const QString& stem, const QString& extension) {
    QString lowerStem = stem.toLower();
    // Numbers count across extensions, as "image1.png" and "image2.jpeg" do.
    int n = m_nextNumber.value(lowerStem, 1);
    // With image1 and image2 taken and no counter yet, n goes 1, 2, 3; "image3" is returned with
    // the caller's extension, and the counter for the stem becomes 4.
    while (m_stems.contains(lowerStem + QString::number(n)))
        ++n;
    m_nextNumber.insert(lowerStem, n + 1);
    QString name = QStringLiteral("%1%2.%3").arg(stem).arg(n).arg(extension);
    // Reserving the name adds its stem at once, so the next call cannot hand out the same number
    // before content is set.
    put(name); // reserved until its content is set
    return name;
}

// Copied entries keep their method; already-compressed media are stored.
std::int32_t PackageParts::compressionOf(const Part& part) const {
    // This choice covers only parts that are not copied: media in PNG, JPEG or GIF are stored,
    // other media and all markup are deflated.
    if (part.image && alreadyCompressed(*part.image))
        return ZIP_CM_STORE;
    return ZIP_CM_DEFLATE;
}

void PackageParts::writeZip(int fd, const QString& target) const {
    ZipWriter writer(fd);
    std::vector<char> buffer;
    // One time, taken before the loop, stamps every entry that is not copied.
    std::uint16_t now[2];
    ZipWriter::toDos(QDateTime::currentSecsSinceEpoch(), now[0], now[1]);
    try {
        // Entries are written in m_parts order: copied parts keep their bytes, images are stored
        // or deflated, and markup is deflated.
        for (const Part& part : m_parts) {
            if (part.sourceIndex >= 0) {
                writeCopied(writer, m_source->handle(), part.sourceIndex, part.name, buffer);
                continue;
            }
            ZipWriter::Entry entry;
            entry.name = part.name.toUtf8();
            entry.dosTime = now[0];
            entry.dosDate = now[1];
            if (part.image)
                writeMedia(writer, entry, *part.image, compressionOf(part), buffer);
            else
                writeDeflated(writer, entry, part.bytes);
        }
        writer.finish();
    } catch (const ModelError& error) {
        QString reason = error.description();
        // A trailing period is dropped before the reason is joined, so "there is not enough
        // memory" becomes "The workbook could not be saved as \"Book.xlsx\": there is not enough
        // memory." with a single period.
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        throw ModelError(QStringLiteral("The workbook could not be saved as \"%1\": %2.")
                             .arg(QFileInfo(target).fileName(), reason));
    }
}

} // namespace tamblor::sheets
