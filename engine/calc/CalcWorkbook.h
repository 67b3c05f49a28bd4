#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

class CalcWorkbook : public Workbook {
public:
    CalcWorkbook(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document);

    std::shared_ptr<Sheet> activeSheet() override;
    std::shared_ptr<Sheets> sheets() override;
    // Stores a copy through a temporary file beside the target, renamed over it when complete;
    // the document in Calc keeps its own location.
    void saveAs(const QString& path) override;
    // The frame's window to the front (restored when minimised) with the focus.
    void activate() override;

private:
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
};

} // namespace tamblor::engine::calc
