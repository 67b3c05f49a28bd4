/*
 * Declares the Calc implementation of a sheet. It holds the session, the workbook and the sheet,
 * and every call goes through these. The draw page may start empty and is found when pictures are
 * first asked for.
 */
#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

class CalcSheet : public Sheet {
public:
    CalcSheet(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
              uno::Reference<sheet::XSpreadsheet> sheet,
              uno::Reference<container::XIndexAccess> page = {});

    QString name() override;
    void setName(const QString& name) override;
    std::shared_ptr<Pictures> pictures() override;
    void remove() override;
    std::shared_ptr<UsedRange> usedRange() override;
    std::shared_ptr<Range> range(const QString& reference) override;
    std::shared_ptr<Range> cells(int row, int column) override;
    std::shared_ptr<Hyperlinks> hyperlinks() override;

private:
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    uno::Reference<sheet::XSpreadsheet> m_sheet;
    // Its draw page, once known.
    uno::Reference<container::XIndexAccess> m_page;
};

} // namespace tamblor::engine::calc
