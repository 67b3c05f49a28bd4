#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

class CalcPicture : public Picture {
public:
    CalcPicture(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
                uno::Reference<container::XIndexAccess> page, uno::Reference<drawing::XShape> shape,
                uno::Reference<sheet::XSpreadsheet> sheet = {});

    double top() override;
    double left() override;
    double width() override;
    double height() override;
    void select() override;
    void setTop(double points) override;
    void setLeft(double points) override;
    // Anchored to a cell: Move, or MoveAndSize when it resizes with the cell; else free.
    Placement placement() override;
    // Anchors it to the cell under its top-left corner (or to the sheet), where it stays.
    void setPlacement(Placement placement) override;

private:
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    // The draw page the picture is on, which identifies its sheet.
    uno::Reference<container::XIndexAccess> m_page;
    uno::Reference<drawing::XShape> m_shape;
    // Its sheet, for anchoring it to a cell; empty when not known.
    uno::Reference<sheet::XSpreadsheet> m_sheet;
};

} // namespace tamblor::engine::calc
