#include "CalcWorkbook.h"

#include "CalcSheet.h"
#include "CalcSheets.h"

namespace tamblor::engine::calc {

CalcWorkbook::CalcWorkbook(std::shared_ptr<CalcSession> session,
                           std::shared_ptr<CalcDocument> document)
    : m_session(std::move(session)), m_document(std::move(document)) {}

std::shared_ptr<Sheet> CalcWorkbook::activeSheet() {
    return m_session->callOn(*m_document, [&] {
        const auto& active = m_document->activeSheet();
        return std::make_shared<CalcSheet>(m_session, m_document, active.sheet, active.page);
    });
}

std::shared_ptr<Sheets> CalcWorkbook::sheets() {
    return m_session->callOn(*m_document,
                             [&] { return std::make_shared<CalcSheets>(m_session, m_document); });
}

} // namespace tamblor::engine::calc
