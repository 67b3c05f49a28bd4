/*
 * Reads a sheet's used area through a fresh Calc cell cursor on every call, so row() and
 * rowCount() follow the sheet's current contents. area() does its UNO work inside the session's
 * callOn for the document, and the public methods turn its zero-based range into one-based counts.
 */
#include "engine/calc/CalcUsedRange.h"

namespace tamblor::engine::calc {

CalcUsedRange::CalcUsedRange(std::shared_ptr<CalcSession> session,
                             std::shared_ptr<CalcDocument> document,
                             uno::Reference<sheet::XSpreadsheet> sheet)
    : m_session(std::move(session)), m_document(std::move(document)), m_sheet(std::move(sheet)) {}

table::CellRangeAddress CalcUsedRange::area() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<sheet::XSheetCellCursor> cursor(m_sheet->createCursor(), uno::UNO_SET_THROW);
        uno::Reference<sheet::XUsedAreaCursor> used(cursor, uno::UNO_QUERY_THROW);
        // Moves to the used area's first cell, then extends the selection (true) to its last, so
        // the cursor spans the whole range.
        used->gotoStartOfUsedArea(false);
        used->gotoEndOfUsedArea(true);
        uno::Reference<sheet::XCellRangeAddressable> addressable(cursor, uno::UNO_QUERY_THROW);
        return addressable->getRangeAddress();
    });
}

int CalcUsedRange::row() {
    // Calc rows are zero-based, so StartRow 0 gives row 1.
    return int(area().StartRow) + 1;
}

int CalcUsedRange::rowCount() {
    const table::CellRangeAddress used = area();
    // Both bounds are inclusive: rows 2 to 5 give 4.
    return int(used.EndRow - used.StartRow) + 1;
}

} // namespace tamblor::engine::calc
