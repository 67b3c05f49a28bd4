#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

// The application's selection: the picture that was selected last through the interface.
class CalcSelection : public Selection {
public:
    explicit CalcSelection(std::shared_ptr<CalcSession> session);

    void setTop(double points) override;
    void setLeft(double points) override;

private:
    void move(bool vertical, double points);
    std::shared_ptr<CalcSession> m_session;
};

} // namespace tamblor::engine::calc
