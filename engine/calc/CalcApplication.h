#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

class CalcApplication : public SpreadsheetApplication {
public:
    explicit CalcApplication(std::shared_ptr<CalcSession> session);

    QString name() override;
    void setDisplayAlerts(bool on) override;
    void setVisible(bool on) override;
    std::shared_ptr<Workbooks> workbooks() override;
    std::shared_ptr<Workbook> activeWorkbook() override;
    std::shared_ptr<Sheet> activeSheet() override;
    std::shared_ptr<Sheets> sheets() override;
    std::shared_ptr<Selection> selection() override;

    const std::shared_ptr<CalcSession>& session() const { return m_session; }

private:
    std::shared_ptr<CalcSession> m_session;
};

// Shows or hides a document's window; a shown window is activated so that it gets its menus
// and toolbars.
void showDocument(const CalcDocument& document, bool on);

} // namespace tamblor::engine::calc
