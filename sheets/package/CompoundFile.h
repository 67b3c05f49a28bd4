#pragma once

#include "sheets/model/ImageProbe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Compound files: the container of older Office documents and of password-protected packages.
// Only their directory is read, to tell the user what the file holds instead of calling it a
// damaged zip.
namespace tamblor::sheets::compoundfile {

// True when the bytes start with the compound-file signature D0 CF 11 E0 A1 B1 1A E1.
bool hasSignature(const QByteArray& head);

// The names of the streams and storages in the container's directory, in directory order; empty
// when the directory cannot be followed. Reads at most the file's own sectors, each once.
QStringList entryNames(const ByteReader& read, qint64 size);

// Throws the ModelError that says why the compound file `fileName` cannot be opened as a
// workbook: protected by a password, an older-format (.xls) workbook, or another document.
[[noreturn]] void refuse(const ByteReader& read, qint64 size, const QString& fileName);

} // namespace tamblor::sheets::compoundfile
