/*
 * Moves the picture last selected through the interface along one axis, to an offset in points.
 * move() runs inside a session call and fails when no picture is selected or its workbook was
 * closed. It then sets the shown top-left corner. setTop and setLeft only choose the axis.
 */
#include "engine/calc/CalcSelection.h"

#include "engine/calc/CalcPicture.h"
#include "engine/calc/CalcUnits.h"

namespace tamblor::engine::calc {

CalcSelection::CalcSelection(std::shared_ptr<CalcSession> session)
    : m_session(std::move(session)) {}

void CalcSelection::move(bool vertical, double points) {
    m_session->call([&] {
        const SelectedPicture& selected = m_session->selectedPicture();
        if (!selected.shape.is())
            throw AutomationError(
                QStringLiteral("The selection is not a picture, so it cannot be moved."));
        selected.document->ensureOpen();
        // The top-left corner of the picture as shown, which differs from Calc's own position
        // once the picture is turned.
        const HmmFrame frame = readFrame(selected.shape);
        // Unturned, Calc's position is the shown corner, so changing that one coordinate is
        // enough.
        if (frame.rotation == 0.0) {
            awt::Point at = selected.shape->getPosition();
            (vertical ? at.Y : at.X) = pointsToHmm(points);
            selected.shape->setPosition(at);
        } else {
            HmmBox box = shownBox(frame);
            (vertical ? box.top : box.left) = pointsToHmm(points);
            // frameFor turns the moved shown box back into Calc's unturned frame at the same
            // rotation, keeping size and turn.
            writeFrame(selected.shape, frameFor(box, frame.rotation));
        }
        selected.document->modifiable->setModified(true);
    });
}

void CalcSelection::setTop(double points) {
    move(true, points);
}

void CalcSelection::setLeft(double points) {
    move(false, points);
}

} // namespace tamblor::engine::calc
