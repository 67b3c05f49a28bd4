#pragma once

#include "CalcSession.h"
#include "engine/SpreadsheetApplication.h"

namespace tamblor::engine::calc {

class CalcSheet : public Sheet {
public:
    CalcSheet(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
              uno::Reference<sheet::XSpreadsheet> sheet);

    QString name() override;
    void setName(const QString& name) override;
    std::shared_ptr<Pictures> pictures() override;
    void remove() override;

private:
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    uno::Reference<sheet::XSpreadsheet> m_sheet;
};

} // namespace tamblor::engine::calc
