#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

// A sheet's used area as Calc's cell cursor finds it, read again at each call.
class CalcUsedRange : public UsedRange {
public:
    CalcUsedRange(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
                  uno::Reference<sheet::XSpreadsheet> sheet);

    int row() override;
    int rowCount() override;

private:
    table::CellRangeAddress area();

    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    uno::Reference<sheet::XSpreadsheet> m_sheet;
};

} // namespace tamblor::engine::calc
