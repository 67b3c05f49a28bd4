#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

class CalcPicture : public Picture {
public:
    CalcPicture(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
                uno::Reference<container::XIndexAccess> page,
                uno::Reference<drawing::XShape> shape);

    double top() override;
    double left() override;
    double width() override;
    double height() override;
    void select() override;

private:
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    // The draw page the picture is on, which identifies its sheet.
    uno::Reference<container::XIndexAccess> m_page;
    uno::Reference<drawing::XShape> m_shape;
};

} // namespace tamblor::engine::calc
