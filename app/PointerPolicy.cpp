/*
 * Routes mouse moves from watched widgets to the shared PointerState. A marked push button asks
 * for the hand. Any other watched widget asks for the default pointer, unless the child under the
 * pointer is a marked button. The filter only observes: it returns false, so every event still
 * reaches its widget.
 */
#include "app/PointerPolicy.h"

#include "app/PointerState.h"

#include <QMouseEvent>
#include <QWidget>

namespace tamblor::app {

namespace {
// Name of the dynamic property that marks a widget as a push button when set to true.
const char kPushButton[] = "tamblorPushButton";
}

PointerPolicy::PointerPolicy(PointerState& pointer, QObject* parent)
    : QObject(parent), m_pointer(pointer) {}

void PointerPolicy::watchPushButton(QWidget* button) {
    button->setProperty(kPushButton, true);
    button->setMouseTracking(true);
    button->installEventFilter(this);
}

void PointerPolicy::watchBackground(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool PointerPolicy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove)
        return false;
    if (watched->property(kPushButton).toBool()) {
        m_pointer.pointerOverPushButton();
        return false;
    }
    // A move that a push button left unhandled travels on to its parents; it is still a move
    // over the button.
    const auto* widget = static_cast<QWidget*>(watched);
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const QWidget* under = widget->childAt(at);
    if (!under || !under->property(kPushButton).toBool())
        m_pointer.pointerOverBackground();
    return false;
}

} // namespace tamblor::app
