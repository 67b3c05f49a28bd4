/*
 * Implements the spreadsheet application over a shared CalcSession: each member does its work
 * inside m_session->call, and members that return objects return new wrappers holding the same
 * session. activeSheet and sheets go through activeWorkbook, so each makes that session call first
 * and then a second one on the workbook. setVisible walks the session's documents, showing or
 * hiding each open one, and then records the new state in the session.
 */
#include "engine/calc/CalcApplication.h"

#include "engine/calc/CalcSelection.h"
#include "engine/calc/CalcWorkbook.h"
#include "engine/calc/CalcWorkbooks.h"

namespace tamblor::engine::calc {

CalcApplication::CalcApplication(std::shared_ptr<CalcSession> session)
    : m_session(std::move(session)) {}

QString CalcApplication::name() {
    return m_session->call([&] { return m_session->productName(); });
}

void CalcApplication::setDisplayAlerts(bool on) {
    // Calc asks nothing over UNO; the flag is kept so that the instance reports what was set.
    m_session->call([&] { m_session->setDisplayAlerts(on); });
}

void showDocument(const CalcDocument& document, bool on) {
    // UNO_SET_THROW makes a document without a controller, frame or container window throw here
    // instead of yielding a null reference, so nothing below runs on null.
    uno::Reference<frame::XController> controller(document.model->getCurrentController(),
                                                  uno::UNO_SET_THROW);
    uno::Reference<frame::XFrame> frame(controller->getFrame(), uno::UNO_SET_THROW);
    uno::Reference<awt::XWindow> window(frame->getContainerWindow(), uno::UNO_SET_THROW);
    window->setVisible(on);
    if (!on)
        return;
    // Without activation the window comes up without menus and toolbars.
    frame->activate();
    // UNO_QUERY leaves top empty when the window is not a top window; such a window is still shown
    // and activated, only not raised.
    uno::Reference<awt::XTopWindow> top(window, uno::UNO_QUERY);
    if (top.is())
        top->toFront();
}

void CalcApplication::setVisible(bool on) {
    m_session->call([&] {
        // Showing an application that is already visible does nothing, while hiding walks every
        // document even when already hidden.
        if (on && m_session->visible())
            return;
        // The active document comes last, so that it ends up in front.
        for (const auto& document : m_session->documents()) {
            // Documents that report themselves closed are skipped.
            if (!document->closed())
                showDocument(*document, on);
        }
        // The session's flag is set only after every open window has been shown or hidden.
        m_session->setVisible(on);
    });
}

std::shared_ptr<Workbooks> CalcApplication::workbooks() {
    return m_session->call([&] { return std::make_shared<CalcWorkbooks>(m_session); });
}

std::shared_ptr<Workbook> CalcApplication::activeWorkbook() {
    return m_session->call(
        [&] { return std::make_shared<CalcWorkbook>(m_session, m_session->activeDocument()); });
}

std::shared_ptr<Sheet> CalcApplication::activeSheet() {
    // Two session calls: one to find the active workbook, one for its active sheet.
    return activeWorkbook()->activeSheet();
}

std::shared_ptr<Sheets> CalcApplication::sheets() {
    return activeWorkbook()->sheets();
}

std::shared_ptr<Selection> CalcApplication::selection() {
    return m_session->call([&] { return std::make_shared<CalcSelection>(m_session); });
}

} // namespace tamblor::engine::calc
