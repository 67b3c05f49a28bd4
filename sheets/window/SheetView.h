#pragma once

#include "sheets/window/HeaderLabels.h"
#include "sheets/window/PicturePreviews.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <memory>

namespace tamblor::sheets {
class SheetModel;
}

namespace tamblor::sheets::window {

// The name of a 0-based column: "A" .. "Z", "AA", ...
QString columnName(int column);

// One sheet drawn as a spreadsheet: the cell grid with the cells' values under column letters
// and row numbers, and every picture at its position and size, at the chosen zoom. Only what is
// on screen is drawn, so a sheet of 100,000 rows scrolls as lightly as a small one.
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

    // The header bands follow the zoom; the row numbers' band is as wide as the longest number
    // on screen.
    int headerHeight() const;
    int headerWidth() const;
    // The row numbers and column letters drawn now, with their cells on screen.
    struct Label {
        QString text;
        QRectF cell;
    };
    std::vector<Label> rowLabels() const;
    std::vector<Label> columnLabels() const;
    const QFont& headerFont() const { return m_headerFont; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double pixelsPerPoint() const;
    void updateScrollRanges();
    void paintGrid(QPainter& painter);
    void paintCells(QPainter& painter);
    void paintPictures(QPainter& painter);
    void paintHeaders(QPainter& painter);
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;

    std::shared_ptr<SheetModel> m_sheet;
    double m_zoom = 1.0;
    QFont m_headerFont;
    QFont m_cellFont;
    // The row numbers' band width for numbers of so many digits.
    mutable int m_bandDigits = 0;
    mutable int m_bandWidth = 0;
    PicturePreviews m_previews;
};

} // namespace tamblor::sheets::window
