/*
 * Declares the Calc-backed Workbooks, which holds only the shared session and sends both add() and
 * open() through the private load() and adopt() steps.
 */
#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

class CalcWorkbooks : public Workbooks {
public:
    explicit CalcWorkbooks(std::shared_ptr<CalcSession> session);

    std::shared_ptr<Workbook> add() override;
    std::shared_ptr<Workbook> open(const QString& path) override;

private:
    uno::Reference<frame::XModel> load(const rtl::OUString& url);
    std::shared_ptr<Workbook> adopt(const uno::Reference<frame::XModel>& model);
    std::shared_ptr<CalcSession> m_session;
};

} // namespace tamblor::engine::calc
