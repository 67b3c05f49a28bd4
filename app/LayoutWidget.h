#pragma once

#include "app/WindowLayout.h"

#include <QWidget>

namespace tamblor::app {

// The main window's contents: places its controls by the window layout whenever it changes size.
class LayoutWidget final : public QWidget {
    Q_OBJECT
public:
    explicit LayoutWidget(const WindowLayout& layout, QWidget* parent = nullptr)
        : QWidget(parent), m_layout(layout) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_layout.apply(size());
    }

private:
    const WindowLayout& m_layout;
};

} // namespace tamblor::app
