#pragma once

#include <QObject>

class QWidget;

namespace tamblor::app {

class PointerState;

// Watches pointer moves over the window's controls: push buttons show the hand, the background,
// frames and option buttons the default pointer; while busy nothing changes.
class PointerPolicy final : public QObject {
    Q_OBJECT
public:
    PointerPolicy(PointerState& pointer, QObject* parent = nullptr);

    void watchPushButton(QWidget* button);
    void watchBackground(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PointerState& m_pointer;
};

} // namespace tamblor::app
