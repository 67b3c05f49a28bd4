/*
 * Stores each control's first rectangle and growth shares. apply places every control again from
 * the window's growth beyond its first size, clamped at zero in each dimension.
 */
#include "app/WindowLayout.h"

#include <QWidget>
#include <cmath>

namespace tamblor::app {

QRect grownRect(const QRect& first, const Growth& growth, const QSize& extra) {
    const auto share = [](double factor, int extra) { return int(std::floor(factor * extra)); };
    // Left and right edges are rounded alike, so controls side by side keep their gap.
    const int left = first.left() + share(growth.left, extra.width());
    // Example: first left 10, width 100, growth left 0.5 and width 0.5, extra width 101. Left is
    // 10 + 50 = 60, right is 110 + 101 = 211, so the width is 151.
    const int right =
        first.left() + first.width() + share(growth.left + growth.width, extra.width());
    const int top = first.top() + share(growth.top, extra.height());
    const int bottom =
        first.top() + first.height() + share(growth.top + growth.height, extra.height());
    return QRect(left, top, right - left, bottom - top);
}

void WindowLayout::add(QWidget* control, const QRect& first, Growth growth) {
    control->setGeometry(first);
    m_items.append({control, first, growth});
}

void WindowLayout::apply(const QSize& size) const {
    const QSize extra = (size - m_firstSize).expandedTo(QSize(0, 0));
    for (const Item& item : m_items)
        item.control->setGeometry(grownRect(item.first, item.growth, extra));
}

} // namespace tamblor::app
