#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace tamblor::sheets {

// Writes a zip file front to back into an open descriptor, from its start. Each entry's CRC-32
// and sizes are normally known before its bytes, so its local header is final when written; an
// entry whose compressed size is only known at its end has its header completed in place
// afterwards (the descriptor must be a regular file). Zip64 records are written where an offset,
// a size or the number of entries needs them. Small records are gathered and written together;
// entry bytes go out in large writes or are copied inside the kernel. Throws ModelError whose
// description names the system's reason.
class ZipWriter {
public:
    struct Entry {
        QByteArray name; // UTF-8
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        // The largest the compressed size may turn out to be when it is not known yet.
        std::uint64_t compressedBound = 0;
        std::uint16_t dosTime = 0;
        std::uint16_t dosDate = 0;
        std::uint16_t madeBy = kUnixMadeBy;
        std::uint32_t externalAttributes = kRegularFileAttributes;
    };
    static constexpr std::uint16_t kUnixMadeBy = (3 << 8) | 45;
    // A regular file, rw-r--r--, in the Unix host's upper half.
    static constexpr std::uint32_t kRegularFileAttributes = 0100644u << 16;

    explicit ZipWriter(int fd);
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Writes the entry's local header; its compressed bytes follow through write() or copy().
    void begin(const Entry& entry);
    void write(const char* data, qint64 length);
    // Copies `length` bytes at `offset` of the open file `from` into the entry, inside the
    // kernel where the two files allow it.
    void copy(int from, qint64 offset, qint64 length);
    // Sets the current entry's CRC-32 and compressed size when begin() could not know them yet.
    void complete(std::uint32_t crc, std::uint64_t compressedSize);
    // Writes the central directory and the end records.
    void finish();

    static void toDos(qint64 secondsSinceEpoch, std::uint16_t& time, std::uint16_t& date);

private:
    struct Written {
        Entry entry;
        std::uint64_t offset;
        bool zip64Local;
    };
    void flush();
    void startWriteback();
    void writeDirect(const char* data, qint64 length);
    void pwriteAll(const QByteArray& bytes, std::uint64_t at);
    QByteArray centralHeader(const Written& written) const;
    QByteArray endRecords(std::uint64_t directoryOffset, std::uint64_t directorySize) const;

    int m_fd;
    std::uint64_t m_offset = 0; // where the next byte lands
    std::uint64_t m_writebackFrom = 0;
    QByteArray m_pending;
    std::vector<Written> m_entries;
};

} // namespace tamblor::sheets
