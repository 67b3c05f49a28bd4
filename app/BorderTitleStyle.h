#pragma once

#include <QProxyStyle>

namespace tamblor::app {

// Draws a frame's title inside its top border, the line broken where the title sits, as group
// boxes are drawn on most desktops; everything else is the application style's.
class BorderTitleStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

} // namespace tamblor::app
