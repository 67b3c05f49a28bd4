#include "engine/calc/CalcPicture.h"

#include "engine/calc/CalcUnits.h"

namespace tamblor::engine::calc {

CalcPicture::CalcPicture(std::shared_ptr<CalcSession> session,
                         std::shared_ptr<CalcDocument> document,
                         uno::Reference<container::XIndexAccess> page,
                         uno::Reference<drawing::XShape> shape)
    : m_session(std::move(session)), m_document(std::move(document)), m_page(std::move(page)),
      m_shape(std::move(shape)) {}

double CalcPicture::top() {
    return m_session->callOn(*m_document, [&] { return hmmToPoints(m_shape->getPosition().Y); });
}

double CalcPicture::left() {
    return m_session->callOn(*m_document, [&] { return hmmToPoints(m_shape->getPosition().X); });
}

double CalcPicture::width() {
    return m_session->callOn(*m_document, [&] { return hmmToPoints(m_shape->getSize().Width); });
}

double CalcPicture::height() {
    return m_session->callOn(*m_document, [&] { return hmmToPoints(m_shape->getSize().Height); });
}

void CalcPicture::select() {
    m_session->callOn(*m_document, [&] {
        // Selecting a picture hides the cell cursor from the selection; remember where it was,
        // since the next picture goes there.
        if (!m_session->selectedPicture().shape.is()) {
            if (auto cursor = m_document->cursorCell(m_document->view->getActiveSheet()))
                m_session->sheetState(m_page).cursorCell = cursor;
        }
        m_document->selector->select(uno::Any(m_shape));
        m_session->setSelectedPicture({m_shape, m_document});
    });
}

} // namespace tamblor::engine::calc
