#pragma once

#include <map>
#include <optional>
#include <vector>

// Where the pictures of a run go on a sheet: plain arithmetic over picture sizes and the sheet's
// row heights and column widths, in points, without any spreadsheet application.
namespace tamblor::engine::layout {

// The sheet's sizes as they are before the run.
class SheetGrid {
public:
    virtual ~SheetGrid() = default;
    virtual double rowHeight(int row) const = 0;
    virtual double columnWidth(int column) const = 0;
};

// Pictures follow each other to the right (a row) or downwards (a column), or all go to the
// start cell.
enum class Flow { Right, Below, Stacked };
enum class Caption { None, Right, Below };

struct Cell {
    int row = 0; // 0-based
    int column = 0;
    bool operator==(const Cell&) const = default;
};

struct LayoutRequest {
    Cell start;
    Flow flow = Flow::Right;
    // Pictures in a row (Right) or column (Below) before the next one starts; 0: no limit.
    int wrap = 0;
    double gap = 0;
    // Each picture at the top-left of its own cell, rows and columns grown to hold it.
    bool cellPerPicture = false;
    Caption caption = Caption::None;
};

struct PictureSize {
    double width = 0;
    double height = 0;
};

struct PlacedPicture {
    Cell cell; // the cell under its top-left corner
    double left = 0;
    double top = 0;
    // Where its caption goes, when it has one.
    std::optional<Cell> caption;
};

struct LayoutPlan {
    std::vector<PlacedPicture> pictures;
    // Rows and columns to grow to these sizes (only ones that were smaller).
    std::map<int, double> rowHeights;
    std::map<int, double> columnWidths;
};

LayoutPlan planLayout(const LayoutRequest& request, const std::vector<PictureSize>& pictures,
                      const SheetGrid& grid);

// The cell whose top-left corner is at the point (as an application puts a picture inserted at
// the active cell): the last row and column that start at or before it, within half a point of
// the application's own rounding.
Cell cellAtCorner(const SheetGrid& grid, double left, double top);

} // namespace tamblor::engine::layout
