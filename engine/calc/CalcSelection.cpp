#include "engine/calc/CalcSelection.h"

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
        awt::Point at = selected.shape->getPosition();
        (vertical ? at.Y : at.X) = pointsToHmm(points);
        selected.shape->setPosition(at);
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
