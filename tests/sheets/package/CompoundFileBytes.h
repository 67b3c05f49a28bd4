#pragma once

// Compound files made by hand, for the files that only their container tells apart.

#include <QByteArray>
#include <QList>
#include <QString>

namespace compoundtest {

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

// Streams of these names.
inline QList<CompoundEntry> streams(const QStringList& names) {
    QList<CompoundEntry> entries;
    for (const QString& name : names)
        entries.append({name, 2});
    return entries;
}

struct Damage {
    // The directory chain's last sector points back to its first.
    bool directoryLoop = false;
    // The header names a sector of the allocation table's list (DIFAT) that names itself as the
    // next one, and claims 2^32 - 1 such sectors.
    bool difatLoop = false;
};

// A compound file with 512-byte sectors: sector 0 the allocation table, the directory from
// sector 1 on, four entries a sector, the root first.
inline QByteArray compoundFile(const QList<CompoundEntry>& entries, Damage damage = {}) {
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
        put32(fat, 4 * s,
              s < directorySectors ? quint32(s + 1) : (damage.directoryLoop ? 1u : 0xFFFFFFFEu));
    if (!damage.difatLoop)
        return header + fat + directory;
    const quint32 difat = quint32(1 + directorySectors);
    put32(header, 0x44, difat);
    put32(header, 0x48, 0xFFFFFFFF);
    QByteArray list(512, char(0xFF));
    put32(list, 508, difat);
    return header + fat + directory + list;
}

} // namespace compoundtest
