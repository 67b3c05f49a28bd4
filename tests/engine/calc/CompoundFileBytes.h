#pragma once

// Compound files made by hand, for the files that only their container tells apart.

#include <QByteArray>
#include <QList>
#include <QString>

namespace calctest {

struct CompoundEntry {
    QString name;
    char type; // 1 storage, 2 stream
};

inline void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline QByteArray directoryEntry(const QString& name, char type) {
    QByteArray entry(128, '\0');
    for (qsizetype i = 0; i < name.size(); ++i) {
        entry[2 * i] = char(name[i].unicode() & 0xFF);
        entry[2 * i + 1] = char(name[i].unicode() >> 8);
    }
    const int bytes = int(name.size() + 1) * 2;
    entry[0x40] = char(bytes);
    entry[0x42] = type;
    put32(entry, 0x44, 0xFFFFFFFF);
    put32(entry, 0x48, 0xFFFFFFFF);
    put32(entry, 0x4C, 0xFFFFFFFF);
    return entry;
}

// A compound file with 512-byte sectors: sector 0 the allocation table, the directory from
// sector 1 on, four entries a sector, the root first. `loop` makes the directory chain point back
// to its own first sector.
inline QByteArray compoundFile(const QList<CompoundEntry>& entries, bool loop = false) {
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5);
    for (const CompoundEntry& e : entries)
        directory += directoryEntry(e.name, e.type);
    while (directory.size() % 512 != 0)
        directory += QByteArray(128, '\0');
    const int directorySectors = int(directory.size() / 512);

    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header[0x18] = 0x3E, header[0x1A] = 0x03, header[0x1C] = char(0xFE), header[0x1D] = char(0xFF);
    header[0x1E] = 9, header[0x20] = 6;
    put32(header, 0x2C, 1);
    put32(header, 0x30, 1);
    put32(header, 0x38, 0x1000);
    put32(header, 0x3C, 0xFFFFFFFE);
    put32(header, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);

    QByteArray fat(512, char(0xFF));
    put32(fat, 0, 0xFFFFFFFD);
    for (int s = 1; s <= directorySectors; ++s)
        put32(fat, 4 * s, s < directorySectors ? quint32(s + 1) : (loop ? 1u : 0xFFFFFFFEu));
    return header + fat + directory;
}

} // namespace calctest
