#pragma once

#include "sheets/model/ImageProbe.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Compound files: the container of older Office documents and of password-protected packages.
// Only their directory is read: to tell the user what the file holds instead of calling it a
// damaged zip, and to tell a protected package apart for an application that reports it only as
// a failed type detection.
namespace tamblor::sheets::compoundfile {

enum class EntryType {
    Storage, // a folder of entries (the root entry too)
    Stream,  // a file's bytes
};

struct Entry {
    QString name;
    EntryType type;
};

// True when the bytes start with the compound-file signature D0 CF 11 E0 A1 B1 1A E1.
bool hasSignature(const QByteArray& head);

// The streams and storages in the container's directory, in directory order; empty when the
// directory cannot be followed. Reads at most the file's own sectors, each once.
QList<Entry> entries(const ByteReader& read, qint64 size);

// True when the file at `path` is a password-protected Office package: a compound file whose
// directory holds a stream "EncryptedPackage". An older-format (.xls) workbook, also a compound
// file, is not one.
bool isEncryptedPackage(const QString& path);

// Throws the ModelError that says why the compound file `fileName` cannot be opened as a
// workbook: protected by a password, an older-format (.xls) workbook, or another document.
[[noreturn]] void refuse(const ByteReader& read, qint64 size, const QString& fileName);

} // namespace tamblor::sheets::compoundfile
