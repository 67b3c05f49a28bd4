#include "engine/calc/CalcPicture.h"

#include "engine/calc/CalcUnits.h"

namespace tamblor::engine::calc {

CalcPicture::CalcPicture(std::shared_ptr<CalcSession> session,
                         std::shared_ptr<CalcDocument> document,
                         uno::Reference<container::XIndexAccess> page,
                         uno::Reference<drawing::XShape> shape,
                         uno::Reference<sheet::XSpreadsheet> sheet)
    : m_session(std::move(session)), m_document(std::move(document)), m_page(std::move(page)),
      m_shape(std::move(shape)), m_sheet(std::move(sheet)) {}

namespace {

constexpr sal_Int32 kLastRow = 1048575;
constexpr sal_Int32 kLastColumn = 16383;

awt::Point cellPosition(const uno::Reference<sheet::XSpreadsheet>& sheet, sal_Int32 column,
                        sal_Int32 row) {
    uno::Reference<beans::XPropertySet> cell(sheet->getCellByPosition(column, row),
                                             uno::UNO_QUERY_THROW);
    return cell->getPropertyValue("Position").get<awt::Point>();
}

// The last index in 0..last whose start is at or before `at`, by halving.
template <class Start> sal_Int32 lastStartingBefore(sal_Int32 last, sal_Int32 at, Start start) {
    sal_Int32 low = 0, high = last;
    while (low < high) {
        const sal_Int32 mid = low + (high - low + 1) / 2;
        if (start(mid) <= at)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

void CalcPicture::setTop(double points) {
    m_session->callOn(*m_document, [&] {
        awt::Point at = m_shape->getPosition();
        at.Y = pointsToHmm(std::max(0.0, points));
        m_shape->setPosition(at);
        m_document->modifiable->setModified(true);
    });
}

void CalcPicture::setLeft(double points) {
    m_session->callOn(*m_document, [&] {
        awt::Point at = m_shape->getPosition();
        at.X = pointsToHmm(std::max(0.0, points));
        m_shape->setPosition(at);
        m_document->modifiable->setModified(true);
    });
}

Placement CalcPicture::placement() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<beans::XPropertySet> shape(m_shape, uno::UNO_QUERY_THROW);
        uno::Reference<table::XCell> cell(shape->getPropertyValue("Anchor"), uno::UNO_QUERY);
        if (!cell.is())
            return Placement::FreeFloating;
        return shape->getPropertyValue("ResizeWithCell").get<bool>() ? Placement::MoveAndSize
                                                                     : Placement::Move;
    });
}

void CalcPicture::setPlacement(Placement placement) {
    m_session->callOn(*m_document, [&] {
        if (!m_sheet.is())
            throw AutomationError(QStringLiteral("The picture's sheet is not known."));
        uno::Reference<beans::XPropertySet> shape(m_shape, uno::UNO_QUERY_THROW);
        const awt::Point at = m_shape->getPosition();
        const awt::Size size = m_shape->getSize();
        if (placement == Placement::FreeFloating) {
            shape->setPropertyValue("Anchor", uno::Any(uno::Reference<uno::XInterface>(m_sheet)));
        } else {
            const sal_Int32 row = lastStartingBefore(
                kLastRow, at.Y, [&](sal_Int32 r) { return cellPosition(m_sheet, 0, r).Y; });
            const sal_Int32 column = lastStartingBefore(
                kLastColumn, at.X, [&](sal_Int32 c) { return cellPosition(m_sheet, c, 0).X; });
            shape->setPropertyValue(
                "Anchor", uno::Any(uno::Reference<uno::XInterface>(
                              m_sheet->getCellByPosition(column, row), uno::UNO_QUERY_THROW)));
            shape->setPropertyValue("ResizeWithCell",
                                    uno::Any(placement == Placement::MoveAndSize));
        }
        // Anchoring moves the shape; it stays where it was.
        m_shape->setPosition(at);
        m_shape->setSize(size);
        m_document->modifiable->setModified(true);
    });
}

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
