#pragma once

#include "picturelist/WindowPointer.h"

#include <functional>

namespace tamblor::app {

using picturelist::MousePointer;

// The main window's pointer. While busy (the hourglass) the pointer policy leaves it alone.
class PointerState final : public picturelist::WindowPointer {
public:
    using Listener = std::function<void(MousePointer)>;

    MousePointer windowPointer() const override { return m_window; }
    void setWindowPointer(MousePointer pointer) override;
    // Told of every change, so the window can show the matching cursor.
    void setListener(Listener listener) { m_listener = std::move(listener); }

    // The pointer moves over a push button: the hand, unless busy.
    void pointerOverPushButton();
    // The pointer moves over the background, a frame, an option button or the list: the
    // default pointer, unless busy.
    void pointerOverBackground() override;

private:
    MousePointer m_window = MousePointer::Default;
    Listener m_listener;
};

} // namespace tamblor::app
