/*
 * Declares the sheet list of one workbook, which holds the session and document its calls go
 * through. It also declares the name listing shared with CalcSheet.
 */
#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

class CalcSheets : public Sheets {
public:
    CalcSheets(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document);

    std::shared_ptr<Sheet> add() override;
    int count() override;
    std::shared_ptr<Sheet> item(int index) override;

private:
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
};

// The names of a workbook's sheets, in workbook order.
QStringList sheetNames(const CalcDocument& document);

} // namespace tamblor::engine::calc
