/*
 * Keeps the window pointer and tells the listener of each set; the two pointer-over calls do
 * nothing while busy() holds.
 */
#include "app/PointerState.h"

namespace tamblor::app {

void PointerState::setWindowPointer(MousePointer pointer) {
    m_window = pointer;
    if (m_listener)
        m_listener(pointer);
}

void PointerState::pointerOverPushButton() {
    if (!busy())
        setWindowPointer(MousePointer::Custom);
}

void PointerState::pointerOverBackground() {
    if (!busy())
        setWindowPointer(MousePointer::Default);
}

} // namespace tamblor::app
