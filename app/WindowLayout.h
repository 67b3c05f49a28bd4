#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace tamblor::app {

// How a control follows the window's growth beyond its first size: the share of the extra width
// (dx) and height (dy) added to its left, top, width and height.
struct Growth {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A control's rectangle when the window is `extra` larger than its first size.
QRect grownRect(const QRect& first, const Growth& growth, const QSize& extra);

// The main window's controls at their first rectangles, placed again whenever the window's
// contents change size. Smaller than the first size, everything stays at its first place.
class WindowLayout {
public:
    explicit WindowLayout(QSize firstSize) : m_firstSize(firstSize) {}
    void add(QWidget* control, const QRect& first, Growth growth);
    void apply(const QSize& size) const;
    QSize firstSize() const { return m_firstSize; }

private:
    struct Item {
        QWidget* control;
        QRect first;
        Growth growth;
    };
    QSize m_firstSize;
    QList<Item> m_items;
};

} // namespace tamblor::app
