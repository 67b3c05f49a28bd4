#include "app/BorderTitleStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace tamblor::app {

namespace {
// The title's distance from the frame's left corner, and the gap left in the line around it.
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 3;
} // namespace

QRect BorderTitleStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl sub, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_GroupBox)
        return rect;
    const QRect label = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (sub == SC_GroupBoxLabel)
        return rect.translated(kTitleIndent, 0);
    if (sub == SC_GroupBoxFrame && !label.isEmpty())
        rect.setTop(label.center().y());
    return rect;
}

void BorderTitleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || box->text.isEmpty()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Some styles draw the frame below the title whatever its rectangle says; the line is drawn
    // here, in the text colour faded, so it shows on light and dark palettes alike.
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    painter->save();
    painter->setClipRegion(
        QRegion(box->rect).subtracted(label.adjusted(-kTitleGap, 0, kTitleGap, 0)));
    QColor line = box->palette.color(QPalette::WindowText);
    line.setAlpha(80);
    painter->setPen(line);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
    QStyleOptionGroupBox title = *box;
    title.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &title, painter, widget);
}

} // namespace tamblor::app
