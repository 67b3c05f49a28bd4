#pragma once

#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

namespace tamblor::sheets {

class SheetModel;
class PackageParts;

// The XML of parts that a save creates from nothing.
namespace newparts {

// The parts every new workbook starts from: content types, package relationships, the workbook
// with no sheets yet, its relationships and styles.
void addWorkbookSkeleton(PackageParts& parts);
// The document properties of a new workbook: its sheet names and creation time.
QByteArray appProperties(const QStringList& sheetNames);
QByteArray coreProperties(const QDateTime& created);
// A sheet's XML: its view (active cell, selected tab), default sizes, column widths, row
// heights, cell values, hyperlinks (cell and relationship id) and, when it has pictures, the
// reference to its drawing.
QByteArray worksheet(const SheetModel& sheet, bool selected, const QString& drawingId,
                     const std::vector<std::pair<QByteArray, QString>>& hyperlinks = {});
// An empty drawing part, ready for anchors.
QByteArray emptyDrawing();

} // namespace newparts

} // namespace tamblor::sheets
