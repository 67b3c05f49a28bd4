#include "SheetView.h"

#include "model/SheetModel.h"
#include "model/Units.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace tamblor::sheets::window {

QString columnName(int column) {
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

SheetView::SheetView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void SheetView::setSheet(std::shared_ptr<SheetModel> sheet) {
    if (sheet != m_sheet) {
        m_sheet = std::move(sheet);
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    sheetChanged();
}

void SheetView::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    sheetChanged();
}

void SheetView::sheetChanged() {
    updateScrollRanges();
    viewport()->update();
}

double SheetView::pixelsPerPoint() const {
    return m_zoom / units::kPointsPerPixel;
}

QRectF SheetView::toViewport(const QRectF& points) const {
    const double k = pixelsPerPoint();
    return QRectF(points.x() * k - horizontalScrollBar()->value() + kHeaderWidth,
                  points.y() * k - verticalScrollBar()->value() + kHeaderHeight, points.width() * k,
                  points.height() * k);
}

// The sheet reaches as far as its pictures, and always a screen further, so it can be scrolled.
void SheetView::updateScrollRanges() {
    double right = 0, bottom = 0;
    if (m_sheet)
        for (const auto& p : m_sheet->pictures()) {
            right = std::max(right, p->left() + p->width());
            bottom = std::max(bottom, p->top() + p->height());
        }
    const double k = pixelsPerPoint();
    const QSize page = viewport()->size();
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    horizontalScrollBar()->setRange(0, int(right * k) + page.width());
    verticalScrollBar()->setRange(0, int(bottom * k) + page.height());
}

void SheetView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void SheetView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (!m_sheet)
        return;
    paintGrid(painter);
    paintPictures(painter);
    paintHeaders(painter);
}

void SheetView::paintGrid(QPainter& painter) {
    const double k = pixelsPerPoint();
    const QSize size = viewport()->size();
    painter.setPen(QColor(0xd4, 0xd4, 0xd4));
    const double firstX = horizontalScrollBar()->value() / k;
    for (int c = m_sheet->columnAt(firstX).index;; ++c) {
        const double x = toViewport(QRectF(m_sheet->columnLeft(c), 0, 0, 0)).x();
        if (x > size.width() || c >= units::kMaxColumns)
            break;
        painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    }
    const double firstY = verticalScrollBar()->value() / k;
    for (int r = m_sheet->rowAt(firstY).index;; ++r) {
        const double y = toViewport(QRectF(0, m_sheet->rowTop(r), 0, 0)).y();
        if (y > size.height() || r >= units::kMaxRows)
            break;
        painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
    }
}

void SheetView::paintPictures(QPainter& painter) {
    m_previews.beginPaint();
    const QRectF visible(kHeaderWidth, kHeaderHeight, viewport()->width(), viewport()->height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& picture : m_sheet->pictures()) {
        const QRectF target = toViewport(
            QRectF(picture->left(), picture->top(), picture->width(), picture->height()));
        if (!target.intersects(visible))
            continue;
        const QImage image = m_previews.preview(picture->image(), target.size().toSize());
        if (image.isNull()) {
            // A picture the window cannot draw (a metafile): its frame and its name.
            painter.setPen(Qt::gray);
            painter.drawRect(target);
            painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, picture->description());
            continue;
        }
        painter.drawImage(target, image);
    }
}

void SheetView::paintHeaders(QPainter& painter) {
    const double k = pixelsPerPoint();
    const QSize size = viewport()->size();
    const QColor band(0xf0, 0xf0, 0xf0), line(0xb0, 0xb0, 0xb0);
    painter.fillRect(QRect(0, 0, size.width(), kHeaderHeight), band);
    painter.fillRect(QRect(0, 0, kHeaderWidth, size.height()), band);
    painter.setPen(line);
    for (int c = m_sheet->columnAt(horizontalScrollBar()->value() / k).index;; ++c) {
        const QRectF cell =
            toViewport(QRectF(m_sheet->columnLeft(c), 0, m_sheet->columnWidth(c), 0));
        if (cell.x() > size.width() || c >= units::kMaxColumns)
            break;
        const QRectF header(cell.x(), 0, cell.width(), kHeaderHeight);
        if (header.right() < kHeaderWidth)
            continue;
        painter.drawRect(header);
        painter.drawText(header, Qt::AlignCenter, columnName(c));
    }
    for (int r = m_sheet->rowAt(verticalScrollBar()->value() / k).index;; ++r) {
        const QRectF cell = toViewport(QRectF(0, m_sheet->rowTop(r), 0, m_sheet->rowHeight(r)));
        if (cell.y() > size.height() || r >= units::kMaxRows)
            break;
        const QRectF header(0, cell.y(), kHeaderWidth, cell.height());
        if (header.bottom() < kHeaderHeight)
            continue;
        painter.drawRect(header);
        painter.drawText(header, Qt::AlignCenter, QString::number(r + 1));
    }
    painter.fillRect(QRect(0, 0, kHeaderWidth, kHeaderHeight), band);
}

} // namespace tamblor::sheets::window
