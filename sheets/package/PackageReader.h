#pragma once

#include "sheets/package/ZipReader.h"

#include <memory>

namespace tamblor::sheets {

class WorkbookModel;
class SheetModel;
class Relationships;

// Reads a spreadsheet package into a workbook without sheets: sheets in order with their names,
// the active sheet, column widths, row heights, cell values, active cells and pictures. Throws
// ModelError with a clear description for a package that is damaged or holds no workbook.
class PackageReader {
public:
    explicit PackageReader(std::shared_ptr<ZipReader> zip);
    void read(WorkbookModel& into);

private:
    QString workbookPart() const;
    void checkWorkbookType(const QString& part) const;
    void readSharedStrings(WorkbookModel& into, const QString& workbookPart,
                           const Relationships& rels);
    void readWorksheet(SheetModel& sheet, const QString& part);
    void readDrawing(SheetModel& sheet, const QString& part);

    std::shared_ptr<ZipReader> m_zip;
};

} // namespace tamblor::sheets
