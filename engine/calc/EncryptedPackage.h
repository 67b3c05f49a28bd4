#pragma once

#include <QString>

namespace tamblor::engine::calc {

// True when the file is a password-protected Office package: a compound file (signature
// D0 CF 11 E0 A1 B1 1A E1) whose directory holds an "EncryptedPackage" stream. LibreOffice
// reports such a file only as a failed type detection; an older-format (.xls) workbook, also a
// compound file, is not one. Only the header, the allocation table and the directory are read.
bool isEncryptedPackage(const QString& path);

} // namespace tamblor::engine::calc
