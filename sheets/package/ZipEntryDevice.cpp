/*
 * Reads one zip entry through QIODevice, keeping an open libzip stream whose position m_streamAt
 * may lag behind pos(). readData reads forward to catch the stream up, and when pos() is behind
 * it, reopens the entry from its start. The shared ZipReader keeps the archive open while the
 * device lives.
 */
#include "sheets/package/ZipEntryDevice.h"

#include "sheets/package/ZipReader.h"

#include <zip.h>

#include <vector>

namespace tamblor::sheets {

ZipEntryDevice::ZipEntryDevice(std::shared_ptr<const ZipReader> zip, qint64 index, qint64 size)
    : m_zip(std::move(zip)), m_index(index), m_size(size) {
    // The device is opened only when the entry opens, so callers check isOpen().
    if (restart())
        open(QIODevice::ReadOnly);
}

ZipEntryDevice::~ZipEntryDevice() {
    if (m_file)
        zip_fclose(m_file);
}

bool ZipEntryDevice::restart() {
    if (m_file)
        zip_fclose(m_file);
    m_file = zip_fopen_index(m_zip->handle(), zip_uint64_t(m_index), 0);
    m_streamAt = 0;
    return m_file != nullptr;
}

void ZipEntryDevice::close() {
    if (m_file)
        zip_fclose(m_file);
    m_file = nullptr;
    QIODevice::close();
}

bool ZipEntryDevice::seek(qint64 position) {
    if (position < 0 || position > m_size)
        return false;
    return QIODevice::seek(position);
}

qint64 ZipEntryDevice::readData(char* data, qint64 maxSize) {
    const qint64 want = pos();
    // An inflated stream cannot go back, so a backward seek reopens the entry and reads forward
    // from zero.
    if (want < m_streamAt && !restart())
        return -1;
    // Forward: skip what lies between the stream and the position.
    std::vector<char> skip;
    while (m_streamAt < want) {
        // Skipping goes in chunks of at most 64 KiB.
        skip.resize(size_t(std::min<qint64>(want - m_streamAt, 1 << 16)));
        zip_int64_t got = zip_fread(m_file, skip.data(), zip_uint64_t(skip.size()));
        if (got <= 0)
            return got < 0 ? -1 : 0;
        m_streamAt += got;
    }
    // A read never asks for more than is left before m_size.
    zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(std::min(maxSize, m_size - want)));
    if (got < 0)
        return -1;
    m_streamAt += got;
    return got;
}

} // namespace tamblor::sheets
