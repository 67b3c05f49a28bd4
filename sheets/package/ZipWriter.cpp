/*
 * Builds a zip archive front to back on one descriptor. begin() queues each entry's local header,
 * write() and copy() add the entry's stored bytes, complete() patches the CRC and compressed size
 * when they were unknown at begin(), and finish() appends the central directory and end records.
 * Small records collect in m_pending until kGather bytes, while m_offset counts only bytes already
 * handed to the descriptor, so anything queued lands at m_offset plus its place in m_pending. Each
 * begun entry is kept with its offset so that finish() can describe it again.
 */
#include "sheets/package/ZipWriter.h"

#include "sheets/model/ModelError.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace tamblor::sheets {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kVersionZip64 = 45;
constexpr std::uint16_t kUtf8Flag = 1 << 11;
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kMax16 = 0xFFFFu;
// Offset of the CRC-32 in a local header; the two 32-bit sizes follow it.
constexpr std::uint64_t kLocalCrcAt = 14;
// The fixed part of a local header before the name; complete() adds the name's length and the
// 4-byte extra-field header to it to reach the zip64 sizes.
constexpr std::uint64_t kLocalHeaderSize = 30;
// m_pending is written out once it reaches 1 MiB, and write() bypasses it for data that would push
// it past this.
constexpr qint64 kGather = 1 << 20;
constexpr qint64 kCopyChunk = 1 << 20;
// Writeback is requested at most once for each 8 MiB written.
constexpr std::uint64_t kWritebackStep = 8 << 20;

void put16(QByteArray& out, std::uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put64(QByteArray& out, std::uint64_t value) {
    char bytes[8];
    qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

// Values at or above the 32-bit maximum become the 0xFFFFFFFF marker, which tells readers to take
// the real value from the zip64 extra field.
std::uint32_t clamp32(std::uint64_t value) {
    return value >= kMax32 ? kMax32 : std::uint32_t(value);
}

// Only names that have a byte at or above 0x80 get the UTF-8 flag; pure ASCII reads the same under
// either encoding.
bool isAscii(const QByteArray& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; });
}

[[noreturn]] void failSystem() {
    throw ModelError(QString::fromLocal8Bit(std::strerror(errno)));
}

// The local header is written before the data, so it must be zip64 already if the size, the known
// compressed size or the bound that compressed size may reach is at or above 4 GiB - 1. For
// example, size 100 with compressedBound 5,000,000,000 still takes zip64.
bool localNeedsZip64(const ZipWriter::Entry& entry) {
    return std::max({entry.size, entry.compressedSize, entry.compressedBound}) >= kMax32;
}

// Whether the kernel refused an in-kernel copy between these two files (rather than failing it).
bool copyUnsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF;
}

} // namespace

ZipWriter::ZipWriter(int fd) : m_fd(fd) {}

void ZipWriter::toDos(qint64 secondsSinceEpoch, std::uint16_t& time, std::uint16_t& date) {
    std::time_t seconds = std::time_t(secondsSinceEpoch);
    std::tm local{};
    // Times that cannot be converted, or that fall before 1980 (tm_year counts from 1900), get the
    // smallest DOS date, because the year field has no values before 1980.
    if (!::localtime_r(&seconds, &local) || local.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1; // 1980-01-01, the earliest a zip can say
        return;
    }
    // Hour in bits 11-15, minute in bits 5-10, and seconds halved in bits 0-4. For example,
    // 14:30:41 gives (14<<11)|(30<<5)|20 = 29652.
    time = std::uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = std::uint16_t(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// Records the entry at the position its header will take, which is flushed bytes plus queued
// bytes, and then queues the header. The entry's CRC and sizes are used as given and may be
// placeholders for complete() to patch.
void ZipWriter::begin(const Entry& entry) {
    const bool zip64 = localNeedsZip64(entry);
    m_entries.push_back(Written{entry, m_offset + std::uint64_t(m_pending.size()), zip64});
    QByteArray header;
    put32(header, kLocalSignature);
    put16(header, zip64 ? kVersionZip64 : kVersion);
    put16(header, isAscii(entry.name) ? 0 : kUtf8Flag);
    put16(header, entry.method);
    put16(header, entry.dosTime);
    put16(header, entry.dosDate);
    put32(header, entry.crc);
    // In zip64 form the 32-bit size fields hold the marker, and the real sizes go into a 20-byte
    // extra field: a 2-byte id, a 2-byte length of 16, and two 64-bit sizes.
    put32(header, zip64 ? kMax32 : std::uint32_t(entry.compressedSize));
    put32(header, zip64 ? kMax32 : std::uint32_t(entry.size));
    put16(header, std::uint16_t(entry.name.size()));
    put16(header, zip64 ? 20 : 0);
    header.append(entry.name);
    if (zip64) {
        put16(header, kZip64ExtraId);
        put16(header, 16);
        // The uncompressed size comes before the compressed size; complete() rewrites exactly
        // these 16 bytes.
        put64(header, entry.size);
        put64(header, entry.compressedSize);
    }
    m_pending.append(header);
    if (m_pending.size() >= kGather)
        flush();
}

// Patches the most recently begun entry, so a begin() must come first. The stored Written copy is
// updated as well, so that the central directory carries the final CRC and size.
void ZipWriter::complete(std::uint32_t crc, std::uint64_t compressedSize) {
    Written& last = m_entries.back();
    last.entry.crc = crc;
    last.entry.compressedSize = compressedSize;
    // A local header without zip64 has only 32 bits for the compressed size, so a size that
    // reaches the marker cannot be recorded there.
    if (compressedSize >= kMax32 && !last.zip64Local)
        throw ModelError(QStringLiteral("a part grew larger than foreseen"));
    QByteArray fields;
    put32(fields, crc);
    // Zip64 headers are patched on the disk after a flush: the CRC at offset 14, then the 16 size
    // bytes, which follow the 30 fixed bytes, the name and the extra field's 4-byte id and length.
    if (last.zip64Local) {
        flush();
        pwriteAll(fields, last.offset + kLocalCrcAt);
        QByteArray sizes;
        put64(sizes, last.entry.size);
        put64(sizes, compressedSize);
        pwriteAll(sizes,
                  last.offset + kLocalHeaderSize + std::uint64_t(last.entry.name.size()) + 4);
        return;
    }
    // Without zip64 the CRC and the compressed size sit side by side, so one 8-byte patch covers
    // both; the uncompressed size was already final.
    put32(fields, std::uint32_t(compressedSize));
    // Still gathered: mended in memory; otherwise on the disk.
    const std::uint64_t pendingStart = m_offset;
    // The header is still queued when its offset is at or past the flushed end. For example, with
    // m_offset 4096 and the header at 5000, m_pending bytes 918 to 925 are rewritten.
    if (last.offset >= pendingStart) {
        std::memcpy(m_pending.data() + (last.offset - pendingStart) + kLocalCrcAt, fields.data(),
                    size_t(fields.size()));
        return;
    }
    flush();
    // pwrite does not move the descriptor's position, so later appends still land at m_offset.
    pwriteAll(fields, last.offset + kLocalCrcAt);
}

// Data that fits joins the queue. Otherwise the queued bytes go out first so that the file keeps
// its order, and the data is then written straight from the caller's buffer.
void ZipWriter::write(const char* data, qint64 length) {
    if (m_pending.size() + length <= kGather) {
        m_pending.append(data, length);
        return;
    }
    flush();
    writeDirect(data, length);
}

// Asks the kernel to start writing what is written so far to the disk, so that the disk works
// while the rest is copied and the one flush before the rename finds little left to wait for.
// Only advice: that flush still decides and reports.
void ZipWriter::startWriteback() {
    // The range requested covers everything written since the previous request.
    if (m_offset - m_writebackFrom < kWritebackStep)
        return;
    ::sync_file_range(m_fd, off_t(m_writebackFrom), off_t(m_offset - m_writebackFrom),
                      SYNC_FILE_RANGE_WRITE);
    m_writebackFrom = m_offset;
}

void ZipWriter::flush() {
    if (m_pending.isEmpty())
        return;
    writeDirect(m_pending.constData(), m_pending.size());
    m_pending.resize(0); // keeps the capacity for the next records
}

// Loops because write() may accept only part of the buffer. EINTR is retried, and any other
// failure or a zero-byte write throws with errno's text. m_offset advances only by the bytes
// actually written.
void ZipWriter::writeDirect(const char* data, qint64 length) {
    while (length > 0) {
        const ssize_t put = ::write(m_fd, data, size_t(length));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            failSystem();
        data += put;
        length -= put;
        m_offset += std::uint64_t(put);
    }
    startWriteback();
}

// The same loop for writes at a fixed position. It leaves m_offset and the descriptor's position
// unchanged, so it can only rewrite bytes that were already written.
void ZipWriter::pwriteAll(const QByteArray& bytes, std::uint64_t at) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(at + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            failSystem();
        done += put;
    }
}

// Flushes first, because the kernel copies land at the descriptor's current position. It tries
// copy_file_range, then sendfile, then pread with write, and drops each one for the rest of the
// call once the kernel refuses it. Kernel calls move up to 64 MiB each; the pread path moves 1
// MiB.
void ZipWriter::copy(int from, qint64 offset, qint64 length) {
    flush();
    loff_t in = offset;
    bool kernelCopy = true;
    bool sendFile = true;
    std::vector<char> buffer;
    while (length > 0) {
        const size_t chunk = size_t(std::min(length, kCopyChunk * 64));
        ssize_t copied = -1;
        if (kernelCopy) {
            // A null output offset makes the kernel write at the descriptor's position, which
            // equals m_offset after the flush, and advance that position.
            copied = ::copy_file_range(from, &in, m_fd, nullptr, chunk, 0);
            if (copied < 0 && copyUnsupported(errno)) {
                kernelCopy = false;
                continue;
            }
        } else if (sendFile) {
            // sendfile takes an off_t and updates it, so the offset goes through a copy and is
            // stored back into in.
            off_t at = off_t(in);
            copied = ::sendfile(m_fd, from, &at, chunk);
            if (copied < 0 && copyUnsupported(errno)) {
                sendFile = false;
                continue;
            }
            in = at;
        } else {
            buffer.resize(size_t(kCopyChunk));
            copied = ::pread(from, buffer.data(), std::min(chunk, buffer.size()), off_t(in));
            // writeDirect has already advanced m_offset, so this path skips the counting below.
            if (copied > 0) {
                writeDirect(buffer.data(), copied);
                in += copied;
                length -= copied;
                continue;
            }
        }
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            failSystem();
        // A zero return means the source ended before `length` bytes were copied.
        if (copied == 0)
            throw ModelError(QStringLiteral("a picture's stored bytes end too early"));
        m_offset += std::uint64_t(copied);
        length -= copied;
    }
    startWriteback();
}

// The zip64 extra field holds only the values that overflow, in the order size, compressed size,
// offset. For example, an offset of 5,000,000,000 with small sizes gives an 8-byte extra field
// holding just the offset. The version field says zip64 also when only the local header was zip64.
QByteArray ZipWriter::centralHeader(const Written& written) const {
    const Entry& entry = written.entry;
    QByteArray extra;
    if (entry.size >= kMax32)
        put64(extra, entry.size);
    if (entry.compressedSize >= kMax32)
        put64(extra, entry.compressedSize);
    if (written.offset >= kMax32)
        put64(extra, written.offset);
    const bool zip64 = !extra.isEmpty() || written.zip64Local;
    QByteArray header;
    put32(header, kCentralSignature);
    put16(header, entry.madeBy);
    put16(header, zip64 ? kVersionZip64 : kVersion);
    put16(header, isAscii(entry.name) ? 0 : kUtf8Flag);
    put16(header, entry.method);
    put16(header, entry.dosTime);
    put16(header, entry.dosDate);
    put32(header, entry.crc);
    put32(header, clamp32(entry.compressedSize));
    put32(header, clamp32(entry.size));
    put16(header, std::uint16_t(entry.name.size()));
    // The extra length counts the 4-byte id-and-length header on top of the values.
    put16(header, std::uint16_t(extra.isEmpty() ? 0 : extra.size() + 4));
    put16(header, 0); // comment
    put16(header, 0); // disk
    put16(header, 0); // internal attributes
    put32(header, entry.externalAttributes);
    put32(header, clamp32(written.offset));
    header.append(entry.name);
    if (!extra.isEmpty()) {
        put16(header, kZip64ExtraId);
        put16(header, std::uint16_t(extra.size()));
        header.append(extra);
    }
    return header;
}

// Puts the zip64 end record and its locator before the classic end record when the entry count
// reaches 0xFFFF or the directory's offset or size reaches the 32-bit marker; the classic record
// then holds markers.
QByteArray ZipWriter::endRecords(std::uint64_t directoryOffset, std::uint64_t directorySize) const {
    const std::uint64_t count = m_entries.size();
    QByteArray end;
    if (count >= kMax16 || directoryOffset >= kMax32 || directorySize >= kMax32) {
        // The zip64 end record starts right after the directory, and the locator points to that
        // position.
        const std::uint64_t end64At = directoryOffset + directorySize;
        put32(end, kEnd64Signature);
        put64(end, 44); // the record's size after this field
        put16(end, kUnixMadeBy);
        put16(end, kVersionZip64);
        put32(end, 0); // this disk
        put32(end, 0); // the directory's disk
        put64(end, count);
        put64(end, count);
        put64(end, directorySize);
        put64(end, directoryOffset);
        put32(end, kEnd64LocatorSignature);
        put32(end, 0);
        put64(end, end64At);
        put32(end, 1); // disks
    }
    put32(end, kEndSignature);
    put16(end, 0);
    put16(end, 0);
    put16(end, count >= kMax16 ? kMax16 : std::uint16_t(count));
    put16(end, count >= kMax16 ? kMax16 : std::uint16_t(count));
    put32(end, clamp32(directorySize));
    put32(end, clamp32(directoryOffset));
    put16(end, 0); // comment
    return end;
}

// The directory starts where the next queued byte would land. Its headers are queued with a flush
// at each 1 MiB, and its size is how far that end position has moved. The last flush hands
// everything to the descriptor; nothing here syncs or closes it.
void ZipWriter::finish() {
    const std::uint64_t directoryOffset = m_offset + std::uint64_t(m_pending.size());
    for (const Written& written : m_entries) {
        m_pending.append(centralHeader(written));
        if (m_pending.size() >= kGather)
            flush();
    }
    const std::uint64_t directorySize =
        m_offset + std::uint64_t(m_pending.size()) - directoryOffset;
    m_pending.append(endRecords(directoryOffset, directorySize));
    flush();
}

} // namespace tamblor::sheets
