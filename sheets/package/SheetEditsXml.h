#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace tamblor::sheets {

class SheetModel;

// An opened sheet's part with the sheet's edits (cell values, row heights, column widths,
// hyperlinks) written into it on its bytes: only the rows, the <cols> and the <hyperlinks>
// elements that change are rewritten, everything else stays byte for byte, so that a sheet of
// any size is saved without a tree of it in memory.
namespace sheetedits {

struct LinkElement {
    QByteArray cell;        // "B3"
    QString relationshipId; // of the link's target in the sheet's relationships
};

// Throws ModelError naming the part when it is no worksheet.
QByteArray apply(const QByteArray& bytes, const SheetModel& sheet,
                 const std::vector<LinkElement>& links, const QString& partName);

} // namespace sheetedits

} // namespace tamblor::sheets
