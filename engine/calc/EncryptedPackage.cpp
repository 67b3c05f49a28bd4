/*
 * Reads just enough of a compound file to tell whether its directory holds a stream named
 * EncryptedPackage. readHeader() checks the signature and the sector size, collects the
 * allocation-table sector numbers from the header and from the chained extra-table sectors, and
 * records the directory's first sector. hasStream() then follows the directory chain through those
 * tables. Every chain walk stops at a marker value, a repeated sector, a short read or a fixed
 * count, so a damaged file ends the search instead of looping.
 */
#include "engine/calc/EncryptedPackage.h"

#include <QFile>
#include <QSet>

#include <cstdint>
#include <vector>

namespace tamblor::engine::calc {

namespace {

const QByteArray kSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");
// Sector numbers above this are markers, never real sectors, and every walk here treats them as
// the end.
constexpr std::uint32_t kLastRegular = 0xFFFFFFFA;
// The header lists the first 109 allocation-table sectors itself; any further ones come from the
// chain that starts at offset 0x44.
constexpr int kHeaderFatEntries = 109;
constexpr int kEntrySize = 128;
constexpr char kStreamType = 2;
// Far beyond any real document; bounds what a damaged or hostile file can make us read.
constexpr int kMaxSectorsFollowed = 100000;

std::uint32_t le32(const char* p) {
    // The value is built byte by byte, so it is read as little-endian whatever the host's byte
    // order.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
           std::uint32_t(u[3]) << 24;
}

class CompoundFile {
public:
    explicit CompoundFile(QFile& file) : m_file(file) {}

    bool readHeader() {
        m_file.seek(0);
        const QByteArray header = m_file.read(512);
        if (header.size() < 512 || !header.startsWith(kSignature))
            return false;
        // The sector size is stored as a power of two: 9 gives 512 bytes and 12 gives 4096. Any
        // other value is refused.
        const int shift = header[0x1E];
        if (shift != 9 && shift != 12)
            return false;
        m_sectorSize = qint64(1) << shift;
        m_directory = le32(header.constData() + 0x30);
        for (int i = 0; i < kHeaderFatEntries; ++i)
            addFatSector(le32(header.constData() + 0x4C + 4 * i));
        std::uint32_t difat = le32(header.constData() + 0x44);
        QSet<std::uint32_t> seen;
        // Each extra-table sector holds sectorSize/4 - 1 entries and ends with the number of the
        // next one. With 512-byte sectors that is 127 entries followed by the link.
        while (difat <= kLastRegular && !seen.contains(difat) &&
               seen.size() < kMaxSectorsFollowed) {
            seen.insert(difat);
            const QByteArray sector = read(difat);
            // An unreadable sector ends the chain but keeps what was already collected, and the
            // header is still accepted.
            if (sector.isEmpty())
                break;
            const qint64 entries = m_sectorSize / 4 - 1;
            for (qint64 i = 0; i < entries; ++i)
                addFatSector(le32(sector.constData() + 4 * i));
            difat = le32(sector.constData() + 4 * entries);
        }
        return true;
    }

    // Whether a directory entry, followed along its chain, is a stream of that name.
    bool hasStream(const QString& wanted) {
        QSet<std::uint32_t> seen;
        // The chain is followed through next(). A sector seen before ends it, so a loop in the
        // table is walked only once.
        for (std::uint32_t sector = m_directory;
             sector <= kLastRegular && !seen.contains(sector) && seen.size() < kMaxSectorsFollowed;
             sector = next(sector)) {
            seen.insert(sector);
            const QByteArray bytes = read(sector);
            for (qint64 at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
                // The name must match exactly, case included. An entry of that name whose type
                // byte is not 2 does not count.
                if (entryName(bytes.constData() + at) == wanted && bytes[at + 0x42] == kStreamType)
                    return true;
            }
        }
        return false;
    }

private:
    void addFatSector(std::uint32_t sector) {
        if (sector <= kLastRegular)
            m_fat.push_back(sector);
    }

    QByteArray read(std::uint32_t sector) {
        // The header fills slot 0, so sector n begins at (n + 1) sector sizes: with 512-byte
        // sectors, sector 0 is at offset 512 and sector 3 at 2048.
        const qint64 offset = (qint64(sector) + 1) * m_sectorSize;
        // A sector reaching past the end of the file gives an empty result, which the callers
        // treat as the end.
        if (offset + m_sectorSize > m_file.size() || !m_file.seek(offset))
            return {};
        const QByteArray bytes = m_file.read(m_sectorSize);
        return bytes.size() == m_sectorSize ? bytes : QByteArray();
    }

    std::uint32_t next(std::uint32_t sector) {
        const qint64 perSector = m_sectorSize / 4;
        // Each table sector holds sectorSize/4 entries. With 512-byte sectors, sector 300 is entry
        // 300 % 128 = 44 of table sector 300 / 128 = 2. The table sector is read again for every
        // step; nothing is cached.
        const auto fatIndex = std::size_t(qint64(sector) / perSector);
        if (fatIndex >= m_fat.size())
            return kLastRegular + 1;
        const QByteArray fat = read(m_fat[fatIndex]);
        if (fat.isEmpty())
            return kLastRegular + 1;
        return le32(fat.constData() + 4 * (qint64(sector) % perSector));
    }

    static QString entryName(const char* entry) {
        const int bytes = int(std::uint8_t(entry[0x40])) | int(std::uint8_t(entry[0x41])) << 8;
        // The length is in bytes and at most 64, that is 32 UTF-16 units. A name of 16 characters
        // is stored as 34 bytes and yields 34 / 2 - 1 = 16 units.
        if (bytes < 2 || bytes > 64)
            return {};
        // The length counts the terminating null character.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), bytes / 2 - 1);
    }

    QFile& m_file;
    qint64 m_sectorSize = 512;
    // Starts as a marker, so hasStream() finds nothing unless readHeader() has set it.
    std::uint32_t m_directory = kLastRegular + 1;
    // Only real sector numbers are kept, in order. Entry i is the table sector that covers sectors
    // i*sectorSize/4 onward.
    std::vector<std::uint32_t> m_fat;
};

} // namespace

bool isEncryptedPackage(const QString& path) {
    QFile file(path);
    // A file that cannot be opened is reported as not encrypted, which leaves the error to the
    // later load.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CompoundFile compound(file);
    // hasStream runs only when the header was valid.
    return compound.readHeader() && compound.hasStream(QStringLiteral("EncryptedPackage"));
}

} // namespace tamblor::engine::calc
