#include "sheets/package/PackageParts.h"

#include "sheets/model/ModelError.h"
#include "sheets/package/DescriptorZipSource.h"
#include "sheets/package/PartName.h"

#include <QFileInfo>
#include <QSet>
#include <zip.h>

namespace tamblor::sheets {

namespace {

// Serves a captured picture's bytes to libzip without holding them in memory.
struct MediaReader {
    std::shared_ptr<const CapturedImage> image;
    qint64 position = 0;
    zip_error_t error;
};

zip_int64_t mediaCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* reader = static_cast<MediaReader*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        reader->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        qint64 got =
            reader->image->read(reader->position, static_cast<char*>(data), qint64(length));
        if (got < 0) {
            zip_error_set(&reader->error, ZIP_ER_READ, EIO);
            return -1;
        }
        reader->position += got;
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(reader->image->size());
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&reader->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&reader->error);
        delete reader;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&reader->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

constexpr qsizetype kFastDeflateFrom = 1 << 20;

bool alreadyCompressed(const CapturedImage& image) {
    ImageFormat format = image.info().format;
    return format == ImageFormat::Png || format == ImageFormat::Jpeg || format == ImageFormat::Gif;
}

} // namespace

// "xl/media/image1" for "xl/media/image1.png", lower case: the names unusedName() counts.
QString PackageParts::stemOf(const QString& part) {
    int dot = part.lastIndexOf(QLatin1Char('.'));
    return (dot > part.lastIndexOf(QLatin1Char('/')) ? part.left(dot) : part).toLower();
}

PackageParts::PackageParts(std::shared_ptr<ZipReader> source) : m_source(std::move(source)) {
    if (!m_source)
        return;
    const auto& names = m_source->names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty() || names[i].endsWith(QLatin1Char('/')) || contains(names[i]))
            continue;
        put(names[i]).sourceIndex = qint64(i);
    }
}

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
    while (m_stems.contains(lowerStem + QString::number(n)))
        ++n;
    m_nextNumber.insert(lowerStem, n + 1);
    QString name = QStringLiteral("%1%2.%3").arg(stem).arg(n).arg(extension);
    put(name); // reserved until its content is set
    return name;
}

// Copied entries keep their method (libzip would deflate stored ones); already-compressed media
// are stored.
std::int32_t PackageParts::compressionOf(const Part& part) const {
    if (part.sourceIndex >= 0) {
        zip_stat_t stat;
        if (zip_stat_index(m_source->handle(), zip_uint64_t(part.sourceIndex), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_COMP_METHOD))
            return stat.comp_method;
    }
    if (part.image && alreadyCompressed(*part.image))
        return ZIP_CM_STORE;
    return ZIP_CM_DEFLATE;
}

void PackageParts::writeZip(int fd, const QString& target) const {
    auto failure = [&](const QString& reason) {
        return ModelError(QStringLiteral("The workbook could not be saved as \"%1\": %2.")
                              .arg(QFileInfo(target).fileName(), reason));
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* sink = descriptorZipSource(fd, &error);
    zip_t* out = sink ? zip_open_from_source(sink, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!out) {
        if (sink)
            zip_source_free(sink);
        QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw failure(reason);
    }
    zip_error_fini(&error);
    auto abandon = [&]() {
        QString reason = QString::fromLocal8Bit(zip_strerror(out));
        zip_discard(out);
        return failure(reason);
    };
    for (const Part& part : m_parts) {
        zip_source_t* source = nullptr;
        if (part.sourceIndex >= 0) {
            source = zip_source_zip(out, m_source->handle(), zip_uint64_t(part.sourceIndex),
                                    ZIP_FL_COMPRESSED, 0, -1);
        } else if (part.image) {
            auto* reader = new MediaReader{part.image, 0, {}};
            zip_error_init(&reader->error);
            source = zip_source_function(out, mediaCallback, reader);
            if (!source) {
                zip_error_fini(&reader->error);
                delete reader;
            }
        } else {
            source =
                zip_source_buffer(out, part.bytes.constData(), zip_uint64_t(part.bytes.size()), 0);
        }
        if (!source)
            throw abandon();
        zip_int64_t index =
            zip_file_add(out, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw abandon();
        }
        // Large rewritten parts (a long sheet that gained a drawing) are markup that repeats
        // itself: the fastest level packs them almost as small, many times faster.
        const zip_uint32_t level = part.bytes.size() > kFastDeflateFrom ? 1 : 0;
        if (zip_set_file_compression(out, zip_uint64_t(index), compressionOf(part), level) != 0)
            throw abandon();
    }
    if (zip_close(out) != 0)
        throw abandon();
}

} // namespace tamblor::sheets
