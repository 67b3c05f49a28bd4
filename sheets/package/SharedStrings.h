#pragma once

#include <QByteArray>
#include <QString>

namespace tamblor::sheets {

class StringTable;

// Appends the texts of a shared-strings part to the table in the part's order (rich text as its
// plain runs, without phonetic readings), in one streaming pass over the bytes. Throws
// ModelError naming the part when it is damaged.
void readSharedStrings(const QByteArray& bytes, const QString& partName, StringTable& into);

} // namespace tamblor::sheets
