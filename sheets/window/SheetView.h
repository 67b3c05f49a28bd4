#pragma once

#include "PicturePreviews.h"

#include <QAbstractScrollArea>
#include <memory>

namespace tamblor::sheets {
class SheetModel;
}

namespace tamblor::sheets::window {

// The name of a 0-based column: "A" .. "Z", "AA", ...
QString columnName(int column);

// One sheet drawn as a spreadsheet: the cell grid under column letters and row numbers, and
// every picture at its position and size, at the chosen zoom.
class SheetView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);

    void setSheet(std::shared_ptr<SheetModel> sheet);
    const std::shared_ptr<SheetModel>& sheet() const { return m_sheet; }
    // 1.0 shows a point as 96/72 pixels, as the sheet's own measures mean it.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Call after the sheet changed.
    void sheetChanged();

    // The on-screen rectangle of a sheet rectangle given in points (for tests and hit tests).
    QRectF toViewport(const QRectF& points) const;
    PicturePreviews& previews() { return m_previews; }

    static constexpr int kHeaderHeight = 20;
    static constexpr int kHeaderWidth = 44;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double pixelsPerPoint() const;
    void updateScrollRanges();
    void paintGrid(QPainter& painter);
    void paintPictures(QPainter& painter);
    void paintHeaders(QPainter& painter);

    std::shared_ptr<SheetModel> m_sheet;
    double m_zoom = 1.0;
    PicturePreviews m_previews;
};

} // namespace tamblor::sheets::window
