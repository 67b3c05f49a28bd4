#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcFrame.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

// A shape's frame as Calc holds it, read and written (the size while unturned).
HmmFrame readFrame(const uno::Reference<drawing::XShape>& shape);
void writeFrame(const uno::Reference<drawing::XShape>& shape, const HmmFrame& frame);

// A graphic shape. Position and size are those of the picture as shown (the turned frame's
// box); Calc's own position and size are those of the unturned frame at its reference corner.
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
    void setWidth(double points) override;
    void setHeight(double points) override;
    double rotation() override;
    void setRotation(double degrees) override;
    void flip(FlipAxis axis) override;
    bool horizontalFlip() override;
    bool verticalFlip() override;
    bool lockAspectRatio() override;
    void setLockAspectRatio(bool on) override;

private:
    HmmBox shown();
    bool flippedVertically();
    bool mirrored() const;
    // Changes the shown box (on the document's thread of calls) and marks the workbook changed.
    void changeShown(const std::function<void(HmmBox&)>& change);

    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    // The draw page the picture is on, which identifies its sheet.
    uno::Reference<container::XIndexAccess> m_page;
    uno::Reference<drawing::XShape> m_shape;
    // Its sheet, for anchoring it to a cell; empty when not known.
    uno::Reference<sheet::XSpreadsheet> m_sheet;
};

} // namespace tamblor::engine::calc
