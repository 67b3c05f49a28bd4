#pragma once

#include "sheets/model/WorkbookStorage.h"

namespace tamblor::sheets {

// Workbooks as OOXML spreadsheet packages (.xlsx, .xlsm, .xltx, .xltm).
//
// Opening reads the sheets (names, order, active sheet, column widths and row heights, active
// cell) and their pictures (drawing anchors as positions and sizes in points). The opened file is
// first copied privately, so the workbook does not depend on it any more.
//
// Saving writes a package that spreadsheet applications open without repair: pictures as
// one-cell-editing two-cell anchors computed from the sheet's real column widths and row heights,
// identical picture bytes stored once, already-compressed media stored without deflating them
// again. For an opened workbook every part that did not change is copied as it was. The file is
// replaced atomically: on any failure an existing file stays as it was.
class XlsxStorage final : public WorkbookStorage {
public:
    void open(const QString& path, WorkbookModel& into) override;
    void save(const WorkbookModel& workbook, const QString& path) override;
};

} // namespace tamblor::sheets
