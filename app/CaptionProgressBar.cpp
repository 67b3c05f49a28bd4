/*
 * Caches the bar as the style draws it, without its caption, in a pixmap keyed by a text of
 * everything that shapes it; each paint draws that pixmap and then the caption over it, so a
 * caption change alone repaints no bar.
 */
#include "app/CaptionProgressBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace tamblor::app {

namespace {

// Everything the style draws the bar from, but the caption.
QString lookOf(const QStyleOptionProgressBar& option, const QWidget& widget) {
    // Two booleans are packed into one number, 0 to 3, and the style's address is part of the key,
    // so a new style also redraws. A 200×20 bar at 40 of 0–100 starts "200 20 0 100 40".
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(option.rect.width())
               .arg(option.rect.height())
               .arg(option.minimum)
               .arg(option.maximum)
               .arg(option.progress)
               .arg(int(option.state))
               .arg(int(option.invertedAppearance) * 2 + int(option.bottomToTop))
               .arg(option.palette.cacheKey())
               .arg(widget.devicePixelRatioF()) +
           QStringLiteral(" %1 %2").arg(int(option.direction)).arg(quintptr(widget.style()));
}

} // namespace

void CaptionProgressBar::paintEvent(QPaintEvent* event) {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // A bar without a value shows the style's moving busy pattern: nothing to keep.
    if (option.minimum == option.maximum)
        return QProgressBar::paintEvent(event);
    const QString look = lookOf(option, *this);
    // A null pixmap means no paint has run yet, so the first paint always draws.
    if (look != m_barLook || m_bar.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // The pixmap is sized in device pixels: 200×20 at ratio 1.5 gives 300×30, and setting the
        // ratio makes it draw back at 200×20.
        m_bar = QPixmap(option.rect.size() * ratio);
        m_bar.setDevicePixelRatio(ratio);
        m_bar.fill(Qt::transparent);
        QPainter painter(&m_bar);
        QStyleOptionProgressBar bar = option;
        // The text is cleared so the kept picture never carries a caption.
        bar.text.clear();
        style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, this);
        m_barLook = look;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bar);
    if (option.textVisible) {
        QStyleOptionProgressBar label = option;
        label.rect = style()->subElementRect(QStyle::SE_ProgressBarLabel, &option, this);
        style()->drawControl(QStyle::CE_ProgressBarLabel, &label, &painter, this);
    }
}

} // namespace tamblor::app
