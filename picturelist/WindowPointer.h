#pragma once

namespace tamblor::picturelist {

// The pointer values that the window and the list keep.
enum class MousePointer : int {
    Default = 0,
    Arrow = 1,
    Hourglass = 11,
    Custom = 99,
};

// What the list needs of the main window's pointer (the window keeps it). The hourglass is the
// busy state: while it shows, the list's editing actions refuse to act.
class WindowPointer {
public:
    virtual ~WindowPointer() = default;
    virtual MousePointer windowPointer() const = 0;
    virtual void setWindowPointer(MousePointer pointer) = 0;
    bool busy() const { return windowPointer() == MousePointer::Hourglass; }
    // The pointer moves over the background, a frame, an option button or the list.
    virtual void pointerOverBackground() = 0;
};

} // namespace tamblor::picturelist
