#pragma once

#include <QString>

namespace tamblor::engine {

// What the insert run reads from and shows on the main window. The run reads the options and
// the list again each time it needs them, so changes made while it yields take effect.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    virtual bool toTheRight() = 0;     // Option1
    virtual bool belowEachOther() = 0; // Option3
    virtual bool intoTargetFile() = 0; // Option4
    virtual bool oneSheet() = 0;       // Option5
    virtual QString targetText() = 0;  // Text1, as typed
    virtual int entryCount() = 0;
    // The path of entry index (1-based).
    virtual QString entryText(int index) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void setProgressValue(double percent) = 0;
    virtual void setProgressText(const QString& text) = 0;
    // Lets the window repaint and handle input.
    virtual void yield() = 0;
};

} // namespace tamblor::engine
