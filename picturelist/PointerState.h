#pragma once

#include <functional>

namespace tamblor::picturelist {

// The pointer values that the window and the list keep.
enum class MousePointer : int {
    Default = 0,
    Arrow = 1,
    Hourglass = 11,
    Custom = 99,
};

// The main window's pointer. The hourglass is the busy state: while it shows, the list's editing
// actions refuse to act and the pointer policy leaves the pointer alone.
class PointerState {
public:
    using Listener = std::function<void(MousePointer)>;

    MousePointer windowPointer() const { return m_window; }
    void setWindowPointer(MousePointer pointer);
    bool busy() const { return m_window == MousePointer::Hourglass; }
    // Told of every change, so the window can show the matching cursor.
    void setListener(Listener listener) { m_listener = std::move(listener); }

    // The pointer moves over a push button: the hand, unless busy.
    void pointerOverPushButton();
    // The pointer moves over the background, a frame, an option button or the list: the
    // default pointer, unless busy.
    void pointerOverBackground();

private:
    MousePointer m_window = MousePointer::Default;
    Listener m_listener;
};

} // namespace tamblor::picturelist
