#pragma once

#include <QPushButton>

namespace tamblor::app {

// A push button whose caption breaks at spaces onto further lines when one line is wider than the
// button, as the window's tall narrow buttons ("Move Down") need: a QPushButton draws its
// caption on one line and clips it. A caption that fits on one line is drawn as before.
class WrappingPushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter and Return press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tamblor::app
