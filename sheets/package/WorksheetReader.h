#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace tamblor::sheets {

class SheetModel;
class XmlStream;

// Reads what a sheet shows from a worksheet part's bytes in one streaming pass: the default
// column width and row height, column widths (a <col> range stays one range), row heights,
// cell values (shared and inline strings, numbers as stored, booleans, errors, formulas' cached
// values) and the active cell. Memory follows the values kept, not the part's size, and the
// bytes may be read at open time or later. Throws ModelError naming the part when it is damaged.
class WorksheetReader {
public:
    WorksheetReader(const QByteArray& bytes, QString partName);
    ~WorksheetReader();

    // Fills the sheet; shared-string numbers refer to the sheet's string table. Returns the
    // relationship id of the sheet's drawing, empty when it has none.
    QString readInto(SheetModel& sheet);

private:
    void readFormat(SheetModel& sheet);
    void readColumns(SheetModel& sheet);
    void readRows(SheetModel& sheet);
    void readRow(SheetModel& sheet, int row);
    void readCell(SheetModel& sheet, int row, int column);
    void readView(SheetModel& sheet);

    QString m_partName;
    std::unique_ptr<XmlStream> m_xml;
};

} // namespace tamblor::sheets
