/*
 * Reads just enough of a compound file to list its directory entries. Sectors parses the header,
 * builds the list of allocation-table sectors (from the header and then the DIFAT chain) and
 * follows sector chains through that table. entries() walks the directory chain and decodes each
 * 128-byte entry with entryAt. isEncryptedPackage and refuse both work from that list. Every read
 * is bounded by the file size, and every chain stops at a sector it has already met.
 */
#include "sheets/package/CompoundFile.h"

#include "sheets/model/ModelError.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace tamblor::sheets::compoundfile {

namespace {

constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// kEndOfChain ends a sector chain; values above kLastRegular are markers, not sector numbers.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kLastRegular = 0xFFFFFFFA;
constexpr int kHeaderFatEntries = 109;
constexpr int kDirectoryEntrySize = 128;
// Far more entries than any document has; bounds a hostile directory.
constexpr int kMaxEntries = 100000;

// Reads sectors through the caller's ByteReader, keeping the sector size, the directory's first
// sector and the sector numbers of the allocation table.
class Sectors {
public:
    Sectors(const ByteReader& read, qint64 size) : m_read(read), m_size(size) {}

    bool readHeader() {
        unsigned char header[512];
        if (!get(0, header, sizeof header) || std::memcmp(header, kSignature, 8) != 0)
            return false;
        // The header gives the sector shift at 0x1E, the directory start at 0x30, the DIFAT start
        // and count at 0x44 and 0x48, and the first 109 table sectors from 0x4C.
        int shift = le16(header + 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        m_sectorSize = qint64(1) << shift;
        m_directoryStart = le32(header + 0x30);
        for (int i = 0; i < kHeaderFatEntries; ++i) {
            std::uint32_t sector = le32(header + 0x4C + 4 * i);
            if (sector > kLastRegular)
                break;
            m_fat.push_back(sector);
        }
        readDifat(le32(header + 0x44), le32(header + 0x48));
        return true;
    }

    // The directory's sectors in chain order; stops at a loop or a sector outside the file.
    std::vector<std::uint32_t> directoryChain() const {
        std::vector<std::uint32_t> chain;
        QSet<std::uint32_t> seen;
        for (std::uint32_t sector = m_directoryStart;
             sector <= kLastRegular && !seen.contains(sector) && inFile(sector);) {
            seen.insert(sector);
            chain.push_back(sector);
            std::optional<std::uint32_t> next = nextOf(sector);
            if (!next)
                break;
            sector = *next;
        }
        return chain;
    }

    bool readSector(std::uint32_t sector, std::vector<unsigned char>& into) const {
        into.resize(size_t(m_sectorSize));
        return get(offsetOf(sector), into.data(), m_sectorSize);
    }
    qint64 sectorSize() const { return m_sectorSize; }

    static std::uint32_t le16(const unsigned char* at) { return at[0] | (at[1] << 8); }
    static std::uint32_t le32(const unsigned char* at) {
        return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
               (std::uint32_t(at[3]) << 24);
    }

private:
    // The header takes the place of sector -1, so sector 0 starts one sector size in: at byte 512
    // for 512-byte sectors and at byte 4096 for 4096-byte ones.
    qint64 offsetOf(std::uint32_t sector) const { return (qint64(sector) + 1) * m_sectorSize; }
    bool inFile(std::uint32_t sector) const { return offsetOf(sector) + m_sectorSize <= m_size; }

    bool get(qint64 offset, void* into, qint64 length) const {
        // Compares the length with the room left after the offset instead of adding the two, so
        // the sum cannot overflow.
        if (offset < 0 || length > m_size - offset)
            return false;
        qint64 done = 0;
        while (done < length) {
            qint64 got = m_read(offset + done, static_cast<char*>(into) + done, length - done);
            // A reader that returns 0 or an error fails the whole read, so a truncated file cannot
            // loop forever.
            if (got <= 0)
                return false;
            done += got;
        }
        return true;
    }

    // Sectors of the allocation table beyond the header's 109 are listed in a chain of DIFAT
    // sectors, each ending with the next one's number.
    void readDifat(std::uint32_t sector, std::uint32_t count) {
        std::vector<unsigned char> bytes;
        // The last four bytes of each DIFAT sector hold the next sector's number, so a 512-byte
        // sector lists 127 table sectors.
        const int perSector = int(m_sectorSize / 4) - 1;
        // The header's count is not trusted: a chain ends at a sector met before, and the
        // table never lists more sectors than the file has.
        const qint64 sectors = m_size / m_sectorSize;
        QSet<std::uint32_t> seen;
        for (std::uint32_t n = 0; n < count && sector <= kLastRegular && inFile(sector) &&
                                  !seen.contains(sector) && qint64(m_fat.size()) <= sectors;
             ++n) {
            seen.insert(sector);
            if (!readSector(sector, bytes))
                return;
            for (int i = 0; i < perSector; ++i) {
                std::uint32_t fat = le32(bytes.data() + 4 * i);
                if (fat <= kLastRegular)
                    m_fat.push_back(fat);
            }
            sector = le32(bytes.data() + 4 * perSector);
        }
    }

    // Finds a sector's table entry. With 128 entries per 512-byte table sector, sector 300 is
    // entry 44 of the table's third sector, at byte 176.
    std::optional<std::uint32_t> nextOf(std::uint32_t sector) const {
        const qint64 perSector = m_sectorSize / 4;
        const qint64 fatIndex = qint64(sector) / perSector;
        if (fatIndex >= qint64(m_fat.size()) || !inFile(m_fat[size_t(fatIndex)]))
            return std::nullopt;
        unsigned char entry[4];
        if (!get(offsetOf(m_fat[size_t(fatIndex)]) + 4 * (qint64(sector) % perSector), entry, 4))
            return std::nullopt;
        std::uint32_t next = le32(entry);
        // The end-of-chain value yields nothing; any other value is returned as it is and checked
        // by the loop in directoryChain.
        return next == kEndOfChain ? std::nullopt : std::optional<std::uint32_t>(next);
    }

    // Held by reference, so the reader must outlive this object, as it does inside entries().
    const ByteReader& m_read;
    qint64 m_size;
    qint64 m_sectorSize = 512;
    std::uint32_t m_directoryStart = kEndOfChain;
    std::vector<std::uint32_t> m_fat;
};

constexpr unsigned char kStorageType = 1;
constexpr unsigned char kStreamType = 2;
constexpr unsigned char kRootType = 5;

// The entry's name and type; nothing for an unused entry or one of another type.
std::optional<Entry> entryAt(const unsigned char* entry) {
    // Each entry holds its UTF-16 name in its first 64 bytes, the name's byte length at offset 64
    // and its type at offset 66.
    const int bytes = int(Sectors::le16(entry + 64));
    const unsigned char type = entry[66];
    if (bytes < 2 || bytes > 64 ||
        (type != kStorageType && type != kStreamType && type != kRootType))
        return std::nullopt;
    QString name;
    // The length counts the terminating null character.
    for (int i = 0; i + 1 < bytes - 1; i += 2)
        name.append(QChar(char16_t(Sectors::le16(entry + i))));
    if (name.isEmpty())
        return std::nullopt;
    return Entry{name, type == kStreamType ? EntryType::Stream : EntryType::Storage};
}

} // namespace

bool hasSignature(const QByteArray& head) {
    return head.startsWith(QByteArray::fromRawData(kSignature, 8));
}

QList<Entry> entries(const ByteReader& read, qint64 size) {
    Sectors sectors(read, size);
    if (!sectors.readHeader())
        return {};
    QList<Entry> found;
    std::vector<unsigned char> bytes;
    // No sector repeats in the chain, so each directory sector is read once; a failed read keeps
    // the entries found so far.
    for (std::uint32_t sector : sectors.directoryChain()) {
        if (!sectors.readSector(sector, bytes))
            break;
        for (qint64 at = 0; at + kDirectoryEntrySize <= sectors.sectorSize();
             at += kDirectoryEntrySize) {
            if (std::optional<Entry> entry = entryAt(bytes.data() + at))
                found.append(*entry);
            if (found.size() >= kMaxEntries)
                return found;
        }
    }
    return found;
}

bool isEncryptedPackage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Adapts QFile to the ByteReader shape; a failed seek returns -1, which get() treats as a
    // failed read.
    ByteReader read = [&file](qint64 offset, char* into, qint64 length) -> qint64 {
        return file.seek(offset) ? file.read(into, length) : -1;
    };
    const QList<Entry> found = entries(read, file.size());
    return std::any_of(found.begin(), found.end(), [](const Entry& entry) {
        return entry.type == EntryType::Stream && entry.name == QLatin1String("EncryptedPackage");
    });
}

void refuse(const ByteReader& read, qint64 size, const QString& fileName) {
    QStringList names;
    for (const Entry& entry : entries(read, size))
        names.append(entry.name);
    // EncryptedPackage is checked first, so a protected package is reported as protected whatever
    // other names it holds.
    if (names.contains(QStringLiteral("EncryptedPackage")))
        throw ModelError(QStringLiteral("The workbook \"%1\" is protected by a password and "
                                        "cannot be opened by this program.")
                             .arg(fileName),
                         ErrorKind::NotAWorkbook);
    // Workbook or Book among the names means the older workbook format; any other container falls
    // through to the general message.
    if (names.contains(QStringLiteral("Workbook")) || names.contains(QStringLiteral("Book")))
        throw ModelError(QStringLiteral("The workbook \"%1\" is an older-format (.xls) workbook, "
                                        "which Tamblor Sheets cannot open. LibreOffice Calc can "
                                        "open it, when it is installed.")
                             .arg(fileName),
                         ErrorKind::NotAWorkbook);
    throw ModelError(QStringLiteral("The file \"%1\" is not a workbook: it is an older-format "
                                    "Office document, not a zip package.")
                         .arg(fileName),
                     ErrorKind::NotAWorkbook);
}

} // namespace tamblor::sheets::compoundfile
