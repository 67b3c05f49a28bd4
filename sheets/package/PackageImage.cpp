/*
 * Serves one picture's media part straight from an opened package through the shared ZipReader, by
 * the entry's index. It reads byte ranges and opens a streaming device, and it gives the CRC-32
 * stored in the zip directory as the image's content key.
 */
#include "sheets/package/PackageImage.h"

#include <zip.h>

namespace tamblor::sheets {

PackageImage::PackageImage(std::shared_ptr<ZipReader> zip, qint64 index, qint64 size,
                           ImageInfo info)
    : m_zip(std::move(zip)), m_index(index), m_size(size), m_info(info) {}

// An offset before the start or at or past the end reads nothing; otherwise the length is cut to
// what is left: size 100, offset 90, length 50 reads 10 bytes.
qint64 PackageImage::read(qint64 offset, char* into, qint64 length) const {
    if (offset < 0 || offset >= m_size)
        return 0;
    return m_zip->readAt(m_index, offset, into, std::min(length, m_size - offset));
}

std::unique_ptr<QIODevice> PackageImage::device() const {
    return m_zip->openEntry(m_index);
}

// The zip directory already holds the CRC-32 of the bytes.
std::uint32_t PackageImage::contentKey() const {
    // The key is looked up once and cached; when the directory entry or its CRC cannot be read it
    // is 0, and that 0 is cached too.
    if (!m_key) {
        zip_stat_t stat;
        bool known = zip_stat_index(m_zip->handle(), zip_uint64_t(m_index), 0, &stat) == 0 &&
                     (stat.valid & ZIP_STAT_CRC);
        m_key = known ? std::uint32_t(stat.crc) : 0u;
    }
    return *m_key;
}

} // namespace tamblor::sheets
