#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

struct zip;

namespace tamblor::sheets {

// A zip package opened for reading through libzip. It reads a private copy of the file, so a
// later change of the file cannot reach the opened workbook.
class ZipReader : public std::enable_shared_from_this<ZipReader> {
public:
    // Throws ModelError with a clear description when the file cannot be read or is no zip.
    static std::shared_ptr<ZipReader> openFile(const QString& path);
    static std::shared_ptr<ZipReader> openBytes(const QByteArray& bytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Entry names in the archive's order.
    const std::vector<QString>& names() const { return m_names; }
    // The entry's index, -1 when there is none. Part names are compared regardless of case, as
    // packages do.
    qint64 indexOf(const QString& part) const;
    bool contains(const QString& part) const { return indexOf(part) >= 0; }
    qint64 uncompressedSize(qint64 index) const;
    // The whole entry. Throws ModelError when it is missing, damaged or larger than `limit`.
    QByteArray read(const QString& part, qint64 limit) const;
    // Up to `length` bytes from the start of the entry (fewer when it is shorter).
    QByteArray readHead(qint64 index, qint64 length) const;
    // Reads `length` bytes at `offset` of the entry; returns the count or -1. Each call inflates
    // the entry from its start: for reading a whole part, use read() or openEntry().
    qint64 readAt(qint64 index, qint64 offset, char* into, qint64 length) const;
    // The part as an open read-only device that inflates it while it is read, never holding
    // the whole part; null when the part is missing or cannot be opened. The way to stream a
    // sheet part's raw bytes: openEntry(sheet.origin().partName).
    std::unique_ptr<QIODevice> openEntry(const QString& part) const;
    std::unique_ptr<QIODevice> openEntry(qint64 index) const;

    zip* handle() const { return m_archive; }

private:
    explicit ZipReader(zip* archive);

    zip* m_archive;
    std::vector<QString> m_names;
    QHash<QString, qint64> m_byLowerName;
};

} // namespace tamblor::sheets
