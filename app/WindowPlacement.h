#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace tamblor::app {

// The window's remembered place: its position and size as "x,y,width,height".
QString placementText(const QRect& placement);

// Where the window opens: the stored place, made to fit the screen's available area and no
// smaller than `minimum`; nothing when no usable place is stored.
std::optional<QRect> restoredPlacement(const QString& stored, const QRect& available,
                                       const QSize& minimum);

// The window's size when no place is stored: its first size, cut to the screen's available
// area; a window cut in height is made wider by the scroll bar it then shows, where there is room.
QSize openingSize(const QSize& first, const QSize& available, int scrollBarWidth);

} // namespace tamblor::app
