/*
 * Turns the window's rectangle into stored text and back, fits a restored rectangle to the screen,
 * and picks the opening size when nothing is stored.
 */
#include "app/WindowPlacement.h"

#include <QStringList>
#include <algorithm>

namespace tamblor::app {

QString placementText(const QRect& placement) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(placement.x())
        .arg(placement.y())
        .arg(placement.width())
        .arg(placement.height());
}

std::optional<QRect> restoredPlacement(const QString& stored, const QRect& available,
                                       const QSize& minimum) {
    const QStringList parts = stored.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    // A screen that shrank since keeps the window whole on it.
    const QSize size = QSize(v[2], v[3]).expandedTo(minimum).boundedTo(available.size());
    // Because size is bounded to the available area, the upper bound never falls below the lower
    // one. Example: area 1920 wide from 0, stored x 1800 and width 400, so x is clamped to 1520.
    const int x = std::clamp(v[0], available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(v[1], available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

QSize openingSize(const QSize& first, const QSize& available, int scrollBarWidth) {
    QSize size = first.boundedTo(available);
    // Example: first 800x900, area 1920x700, scroll bar 17. The height is cut to 700 and the width
    // becomes 817.
    if (size.height() < first.height())
        size.setWidth(std::min(first.width() + scrollBarWidth, available.width()));
    return size;
}

} // namespace tamblor::app
