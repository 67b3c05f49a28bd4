/*
 * Draws one sheet inside a scroll area whose scroll values are pixels at the current zoom.
 * toViewport maps sheet points to viewport pixels: it scales by pixelsPerPoint, subtracts the
 * scroll offset and adds the header bands. The visible rows and columns come from the scroll
 * values through the sheet's rowAt and columnAt, so each painter walks only what is on screen.
 * setSheet, setZoom and sheetChanged each recompute the scroll ranges and schedule a repaint.
 */
#include "sheets/window/SheetView.h"

#include "sheets/model/SheetModel.h"
#include "sheets/model/Units.h"
#include "sheets/window/FrameDrawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tamblor::sheets::window {

namespace {

// Cells are written in 11 pt at 100 %, as a new workbook's default font.
constexpr double kCellFontPixels = 11.0 / units::kPointsPerPixel;
// Below this the cells' text is noise, not text.
constexpr int kSmallestCellFont = 3;
const QColor kGridLine(0xd4, 0xd4, 0xd4);
const QColor kHeaderBand(0xf0, 0xf0, 0xf0);
const QColor kHeaderLine(0xb0, 0xb0, 0xb0);
const QColor kHeaderText(0x20, 0x20, 0x20);
const QColor kCellText(Qt::black);

// Numbers align right, text left, booleans and errors centred; the return after the switch catches
// a value outside the listed kinds.
Qt::Alignment alignmentOf(CellKind kind) {
    switch (kind) {
    case CellKind::Number:
        return Qt::AlignRight;
    case CellKind::Text:
        return Qt::AlignLeft;
    case CellKind::Boolean:
    case CellKind::Error:
        return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

} // namespace

QString columnName(int column) {
    QString name;
    // Letters count from A = 1 with no zero digit, hence the n - 1. Column 26 gives n = 27: (27 -
    // 1) % 26 = 0 prepends A, n becomes 1, which prepends A again, giving AA.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

SheetView::SheetView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    m_headerFont = font();
    m_cellFont = font();
    // Runs after both fonts are copied from the widget's font, because setZoom sets their pixel
    // sizes and also computes the first scroll ranges.
    setZoom(1.0);
}

void SheetView::setSheet(std::shared_ptr<SheetModel> sheet) {
    // Setting the same sheet keeps the scroll position and only refreshes; a different sheet
    // starts at its top-left corner.
    if (sheet != m_sheet) {
        m_sheet = std::move(sheet);
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    sheetChanged();
}

void SheetView::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    m_headerFont.setPixelSize(headerlabels::fontPixels(m_zoom));
    m_bandDigits = 0; // the band's width is measured again in the new font
    // The cell font follows the zoom, rounded and at least 1 pixel; below kSmallestCellFont,
    // paintCells draws no values.
    m_cellFont.setPixelSize(std::max(1, int(std::lround(kCellFontPixels * m_zoom))));
    sheetChanged();
}

void SheetView::sheetChanged() {
    updateScrollRanges();
    viewport()->update();
}

double SheetView::pixelsPerPoint() const {
    return m_zoom / units::kPointsPerPixel;
}

int SheetView::headerHeight() const {
    return headerlabels::bandHeight(m_zoom);
}

int SheetView::headerWidth() const {
    // Measured for the 1-based number of the last visible row, with room for at least three
    // digits. The width is the advance of that many 8s plus 10 pixels, and it is remeasured only
    // when the digit count changes, as when row index 999 (number 1000) comes on screen.
    const int last = m_sheet ? lastVisibleRow() + 1 : 1;
    const int digits = std::max(3, int(QString::number(last).size()));
    if (digits != m_bandDigits) {
        m_bandDigits = digits;
        m_bandWidth =
            int(std::ceil(QFontMetricsF(m_headerFont).horizontalAdvance(QString(digits, u'8')))) +
            10;
    }
    return m_bandWidth;
}

QRectF SheetView::toViewport(const QRectF& points) const {
    const double k = pixelsPerPoint();
    // Example: with 2 pixels per point, a point x of 10 scrolled by 5 pixels lands 20 - 5 = 15
    // pixels right of the row band.
    return QRectF(points.x() * k - horizontalScrollBar()->value() + headerWidth(),
                  points.y() * k - verticalScrollBar()->value() + headerHeight(),
                  points.width() * k, points.height() * k);
}

int SheetView::firstVisibleRow() const {
    // Scroll values are pixels, so dividing by pixelsPerPoint gives the offset in points that
    // rowAt looks up; a sheet must be set.
    return m_sheet->rowAt(verticalScrollBar()->value() / pixelsPerPoint()).index;
}

int SheetView::lastVisibleRow() const {
    // The column band covers the viewport's top, so the last row on screen lies at the scroll
    // value plus the height below the band.
    const double bottom = verticalScrollBar()->value() + viewport()->height() - headerHeight();
    return m_sheet->rowAt(bottom / pixelsPerPoint()).index;
}

int SheetView::firstVisibleColumn() const {
    return m_sheet->columnAt(horizontalScrollBar()->value() / pixelsPerPoint()).index;
}

int SheetView::lastVisibleColumn() const {
    const double right = horizontalScrollBar()->value() + viewport()->width();
    return m_sheet->columnAt(right / pixelsPerPoint()).index;
}

// The sheet reaches as far as its pictures and its values, and always a screen further, so it
// can be scrolled.
void SheetView::updateScrollRanges() {
    double right = 0, bottom = 0;
    if (m_sheet) {
        for (const auto& p : m_sheet->pictures()) {
            right = std::max(right, p->left() + p->width());
            bottom = std::max(bottom, p->top() + p->height());
        }
        const CellStore& cells = m_sheet->cells();
        if (!cells.isEmpty()) {
            // The cells reach the left edge of the column after the last used one, which is the
            // right edge of the last used column; rows likewise.
            right = std::max(right, m_sheet->columnLeft(cells.lastColumn() + 1));
            bottom = std::max(bottom, m_sheet->rowTop(cells.lastRow() + 1));
        }
    }
    const double k = pixelsPerPoint();
    const QSize page = viewport()->size();
    const auto reach = [](double pixels, int page) {
        // Capping at INT_MAX / 2 before the page is added keeps the int from overflowing on a
        // sheet that reaches very far.
        return int(std::min<double>(pixels, INT_MAX / 2)) + page;
    };
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    horizontalScrollBar()->setRange(0, reach(right * k, page.width()));
    verticalScrollBar()->setRange(0, reach(bottom * k, page.height()));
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
    // Headers are painted last, so their bands cover cell text and pictures that run under them.
    paintGrid(painter);
    paintCells(painter);
    paintPictures(painter);
    paintHeaders(painter);
}

void SheetView::paintGrid(QPainter& painter) {
    const QSize size = viewport()->size();
    painter.setPen(kGridLine);
    // From the first visible column, each left edge gets a line until one lies past the right edge
    // or the column limit is reached; rows are drawn the same way below.
    for (int c = firstVisibleColumn();; ++c) {
        const double x = toViewport(QRectF(m_sheet->columnLeft(c), 0, 0, 0)).x();
        if (x > size.width() || c >= units::kMaxColumns)
            break;
        painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    }
    for (int r = firstVisibleRow();; ++r) {
        const double y = toViewport(QRectF(0, m_sheet->rowTop(r), 0, 0)).y();
        if (y > size.height() || r >= units::kMaxRows)
            break;
        painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
    }
}

// The values of the rows and columns on screen. A text runs on over empty cells to its right,
// as far as the next value; a number too wide for its cell shows "#" marks rather than a part
// of its digits.
void SheetView::paintCells(QPainter& painter) {
    const CellStore& store = m_sheet->cells();
    // Nothing is drawn on an empty sheet, and no text at a zoom where the font is below
    // kSmallestCellFont pixels.
    if (store.isEmpty() || m_cellFont.pixelSize() < kSmallestCellFont)
        return;
    painter.save();
    painter.setFont(m_cellFont);
    painter.setPen(kCellText);
    const QFontMetricsF metrics(m_cellFont);
    const QRectF area(headerWidth(), headerHeight(), viewport()->width(), viewport()->height());
    const double pad = 2 * m_zoom;
    const int firstColumn = firstVisibleColumn(), lastColumn = lastVisibleColumn();
    for (const CellStore::Row& row : store.rows(firstVisibleRow(), lastVisibleRow())) {
        const double top = m_sheet->rowTop(row.index), height = m_sheet->rowHeight(row.index);
        if (height <= 0)
            continue;
        // The binary search relies on the row's cells being ordered by column; it finds the first
        // cell at or right of the screen's first column.
        auto cell = std::lower_bound(row.cells.begin(), row.cells.end(), firstColumn,
                                     [](const Cell& c, int column) { return c.column < column; });
        if (cell != row.cells.begin())
            --cell; // a text left of the screen may run on into it
        for (; cell != row.cells.end() && cell->column <= lastColumn; ++cell) {
            const double width = m_sheet->columnWidth(cell->column);
            if (width <= 0)
                continue;
            const double left = m_sheet->columnLeft(cell->column);
            double reach = width;
            if (cell->kind == CellKind::Text) {
                const auto next = std::next(cell);
                // A text reaches to the next stored cell's left edge, or to the column after the
                // last one on screen: text in B with the next value in E covers B to D.
                reach = (next == row.cells.end() ? m_sheet->columnLeft(lastColumn + 1)
                                                 : m_sheet->columnLeft(next->column)) -
                        left;
            }
            const QRectF box = toViewport(QRectF(left, top, reach, height));
            const QRectF clip = box.intersected(area);
            if (clip.isEmpty())
                continue;
            // The text box is inset at both sides and lifted off the bottom, where the text is
            // aligned.
            const QRectF inner = box.adjusted(pad, 0, -pad, -pad);
            QString text = store.displayText(*cell);
            if (cell->kind == CellKind::Number && metrics.horizontalAdvance(text) > inner.width())
                text = QString(std::max(0, int(inner.width() / metrics.horizontalAdvance(u'#'))),
                               u'#');
            // Clipping to the cell's part of the area keeps the text out of the header bands and
            // within its reach.
            painter.setClipRect(clip);
            painter.drawText(inner, alignmentOf(cell->kind) | Qt::AlignBottom | Qt::TextSingleLine,
                             text);
        }
    }
    painter.restore();
}

void SheetView::paintPictures(QPainter& painter) {
    // Starts a new paint count, so previews of pictures not drawn from here on may be dropped when
    // the cache is over budget.
    m_previews.beginPaint();
    const QRectF visible(headerWidth(), headerHeight(), viewport()->width(), viewport()->height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& picture : m_sheet->pictures()) {
        const QRectF target = toViewport(
            QRectF(picture->left(), picture->top(), picture->width(), picture->height()));
        if (!target.intersects(visible))
            continue;
        const FrameDrawing drawing = frameDrawing(target, picture->frame());
        // The preview is asked for at the unturned frame's size, the size it is drawn at before
        // the transform turns it.
        const QImage image = m_previews.preview(picture->image(), drawing.frame.size().toSize());
        if (image.isNull()) {
            // A picture the window cannot draw (a metafile): its frame and its name.
            painter.setPen(Qt::gray);
            painter.drawRect(target);
            painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, picture->description());
            continue;
        }
        painter.save();
        painter.setTransform(drawing.transform, true);
        painter.drawImage(drawing.frame, image);
        painter.restore();
    }
}

std::vector<SheetView::Label> SheetView::rowLabels() const {
    std::vector<Label> labels;
    if (!m_sheet)
        return labels;
    const QFontMetricsF metrics(m_headerFont);
    // Row numbers are digits: their height is the font's cap height.
    const double labelHeight = metrics.capHeight() + 1;
    std::vector<headerlabels::Cell> cells;
    std::vector<QRectF> rects;
    const int band = headerWidth(), height = viewport()->height();
    // Collects each row from the first visible one until a row starts below the viewport, with its
    // on-screen extent and a rectangle across the whole band; drawn then picks the labels among
    // them.
    for (int r = firstVisibleRow(); r < units::kMaxRows; ++r) {
        const QRectF cell = toViewport(QRectF(0, m_sheet->rowTop(r), 0, m_sheet->rowHeight(r)));
        if (cell.y() > height)
            break;
        cells.push_back({r, cell.y(), cell.height(), labelHeight});
        rects.emplace_back(0, cell.y(), band, cell.height());
    }
    for (int i : headerlabels::drawn(cells))
        labels.push_back({QString::number(cells[size_t(i)].index + 1), rects[size_t(i)]});
    return labels;
}

std::vector<SheetView::Label> SheetView::columnLabels() const {
    std::vector<Label> labels;
    if (!m_sheet)
        return labels;
    const QFontMetricsF metrics(m_headerFont);
    std::vector<headerlabels::Cell> cells;
    std::vector<QRectF> rects;
    const int band = headerHeight(), width = viewport()->width();
    for (int c = firstVisibleColumn(); c < units::kMaxColumns; ++c) {
        const QRectF cell =
            toViewport(QRectF(m_sheet->columnLeft(c), 0, m_sheet->columnWidth(c), 0));
        if (cell.x() > width)
            break;
        cells.push_back({c, cell.x(), cell.width(), metrics.horizontalAdvance(columnName(c))});
        rects.emplace_back(cell.x(), 0, cell.width(), band);
    }
    for (int i : headerlabels::drawn(cells))
        labels.push_back({columnName(cells[size_t(i)].index), rects[size_t(i)]});
    return labels;
}

void SheetView::paintHeaders(QPainter& painter) {
    const QSize size = viewport()->size();
    const int bandWidth = headerWidth(), bandHeight = headerHeight();
    // Both bands are filled first, then their separators; lines left of or above the bands' inner
    // edges would fall in the corner and are skipped.
    painter.fillRect(QRect(0, 0, size.width(), bandHeight), kHeaderBand);
    painter.fillRect(QRect(0, 0, bandWidth, size.height()), kHeaderBand);
    painter.setPen(kHeaderLine);
    for (int c = firstVisibleColumn(); c < units::kMaxColumns; ++c) {
        const double x = toViewport(QRectF(m_sheet->columnLeft(c), 0, 0, 0)).x();
        if (x > size.width())
            break;
        if (x >= bandWidth)
            painter.drawLine(QPointF(x, 0), QPointF(x, bandHeight));
    }
    for (int r = firstVisibleRow(); r < units::kMaxRows; ++r) {
        const double y = toViewport(QRectF(0, m_sheet->rowTop(r), 0, 0)).y();
        if (y > size.height())
            break;
        if (y >= bandHeight)
            painter.drawLine(QPointF(0, y), QPointF(bandWidth, y));
    }
    painter.drawLine(QPointF(0, bandHeight), QPointF(size.width(), bandHeight));
    painter.drawLine(QPointF(bandWidth, 0), QPointF(bandWidth, size.height()));
    painter.setFont(m_headerFont);
    painter.setPen(kHeaderText);
    const QRectF columnsBand(bandWidth, 0, size.width(), bandHeight);
    // Clipping to the column band keeps centred labels, which are drawn unclipped by their cell,
    // from spilling into the corner; the row labels get their own band the same way.
    painter.setClipRect(columnsBand);
    for (const Label& label : columnLabels())
        painter.drawText(label.cell, Qt::AlignCenter | Qt::TextDontClip, label.text);
    painter.setClipRect(QRectF(0, bandHeight, bandWidth, size.height()));
    for (const Label& label : rowLabels())
        painter.drawText(label.cell, Qt::AlignCenter | Qt::TextDontClip, label.text);
    painter.setClipping(false);
    // The top-left corner is filled last, over anything the bands drew into it.
    painter.fillRect(QRect(0, 0, bandWidth, bandHeight), kHeaderBand);
}

} // namespace tamblor::sheets::window
