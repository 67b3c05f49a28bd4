/*
 * Plans where pictures go on a sheet, as points from the sheet's edges and as the cells under
 * them, without changing the sheet. planLayout picks one of two planners. planCells gives each
 * picture its own cell, optionally with a caption cell after it, and grows that cell's row and
 * column to fit. planFree lays pictures out by their sizes and only reports the cells they land
 * in. GrownGrid reads a size from the plan's grown rows and columns where one is recorded, and
 * from the sheet otherwise; cellAtCorner uses the same measures to find the cell under a point.
 */
#include "engine/layout/PictureLayout.h"

#include <algorithm>

namespace tamblor::engine::layout {

namespace {

// The grid with the plan's grown sizes over the sheet's own.
class GrownGrid {
public:
    GrownGrid(const SheetGrid& grid, const LayoutPlan& plan) : m_grid(grid), m_plan(plan) {}

    // A size grown in the plan takes the place of the sheet's own size.
    double rowHeight(int row) const {
        const auto grown = m_plan.rowHeights.find(row);
        return grown != m_plan.rowHeights.end() ? grown->second : m_grid.rowHeight(row);
    }
    double columnWidth(int column) const {
        const auto grown = m_plan.columnWidths.find(column);
        return grown != m_plan.columnWidths.end() ? grown->second : m_grid.columnWidth(column);
    }
    // Distance from the start cell's edge to a row's / column's edge at or after it.
    double rowsBetween(int from, int to) const {
        // rowsBetween(2, 5) sums the heights of rows 2, 3 and 4; when to is not after from, the
        // sum is 0.
        double sum = 0;
        for (int r = from; r < to; ++r)
            sum += rowHeight(r);
        return sum;
    }
    double columnsBetween(int from, int to) const {
        double sum = 0;
        for (int c = from; c < to; ++c)
            sum += columnWidth(c);
        return sum;
    }
    // The row holding a distance below the start row's top edge (never before the start row).
    int rowAt(int from, double distance) const {
        // edge is the bottom of row; a distance exactly on an edge belongs to the next row. With
        // heights of 15 from row 0, a distance of 14 gives row 0, 15 gives row 1 and 29.9 gives
        // row 1. The walk stops at the last row, so a distance past the sheet gives that row.
        int row = from;
        for (double edge = rowHeight(row); edge <= distance && row < kLastRow; ++row)
            edge += rowHeight(row + 1);
        return row;
    }
    int columnAt(int from, double distance) const {
        int column = from;
        for (double edge = columnWidth(column); edge <= distance && column < kLastColumn; ++column)
            edge += columnWidth(column + 1);
        return column;
    }

    // The walks in rowAt and columnAt never go past these indices.
    static constexpr int kLastRow = 1048575;
    static constexpr int kLastColumn = 16383;

private:
    const SheetGrid& m_grid;
    const LayoutPlan& m_plan;
};

// Records a size only when the picture needs more than the sheet has, and keeps the largest need
// when several pictures share a row or column: with a current size of 15 and needs of 40 then 30,
// the entry is 40.
void grow(std::map<int, double>& sizes, int index, double needed, double current) {
    if (needed <= current)
        return;
    double& size = sizes.try_emplace(index, needed).first->second;
    size = std::max(size, needed);
}

// One picture per cell: the n-th picture's cell, a caption cell between pictures.
LayoutPlan planCells(const LayoutRequest& request, const std::vector<PictureSize>& pictures,
                     const SheetGrid& grid) {
    LayoutPlan plan;
    // A caption takes the next cell in its direction, so the pictures sit in every other row or
    // column.
    const int rowStep = request.caption == Caption::Below ? 2 : 1;
    const int columnStep = request.caption == Caption::Right ? 2 : 1;
    // Without a wrap count it is one more than the number of pictures, so every picture falls in
    // the first line and across stays 0.
    const int wrap = request.wrap > 0 ? request.wrap : int(pictures.size()) + 1;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // along is the place in the current line and across the line's number; with a wrap of 3, i
        // = 4 gives along 1 and across 1.
        const int along = int(i) % wrap, across = int(i) / wrap;
        PlacedPicture placed;
        // Stacked flow puts every picture in the start cell.
        if (request.flow == Flow::Stacked)
            placed.cell = request.start;
        else if (request.flow == Flow::Right)
            placed.cell = {request.start.row + across * rowStep,
                           request.start.column + along * columnStep};
        else
            placed.cell = {request.start.row + along * rowStep,
                           request.start.column + across * columnStep};
        // Only the picture's cell is grown, not the caption's.
        if (request.caption == Caption::Right)
            placed.caption = Cell{placed.cell.row, placed.cell.column + 1};
        else if (request.caption == Caption::Below)
            placed.caption = Cell{placed.cell.row + 1, placed.cell.column};
        // The cell must hold the picture plus the gap in each direction.
        grow(plan.rowHeights, placed.cell.row, pictures[i].height + request.gap,
             grid.rowHeight(placed.cell.row));
        grow(plan.columnWidths, placed.cell.column, pictures[i].width + request.gap,
             grid.columnWidth(placed.cell.column));
        plan.pictures.push_back(placed);
    }
    // Offsets are measured only after every picture has grown its row and column, because a later
    // picture can grow a row or column that an earlier picture's offset passes over.
    const GrownGrid grown(grid, plan);
    const int top = std::min(request.start.row, 0), left = std::min(request.start.column, 0);
    for (PlacedPicture& placed : plan.pictures) {
        // Each offset sums the grown sizes from top (or left) up to the picture's cell, so it
        // takes in every row and column grown before it.
        placed.top = grown.rowsBetween(top, placed.cell.row);
        placed.left = grown.columnsBetween(left, placed.cell.column);
    }
    return plan;
}

// Pictures side by side (or one under the other) by their sizes, a new row (column) after every
// `wrap` pictures below the tallest (right of the widest) of the one before.
LayoutPlan planFree(const LayoutRequest& request, const std::vector<PictureSize>& pictures,
                    const SheetGrid& grid) {
    LayoutPlan plan;
    // The plan is still empty here, so sheet reads the sheet's own sizes; planFree never grows
    // rows or columns.
    const GrownGrid sheet(grid, plan);
    // The start cell's corner, in points from the sheet's top-left.
    const double startTop = sheet.rowsBetween(0, request.start.row);
    const double startLeft = sheet.columnsBetween(0, request.start.column);
    const int wrap = request.wrap > 0 ? request.wrap : int(pictures.size()) + 1;
    // along is the offset within the current line, across the offset of the line itself, and
    // largest the biggest extent across of the line so far.
    double along = 0, across = 0, largest = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // A new line moves across past the tallest (or widest) picture of the line before, plus
        // the gap: in Right flow with heights 40 and 60 and a gap of 5, the second line starts 65
        // below the first.
        if (i > 0 && int(i) % wrap == 0) {
            across += largest + request.gap;
            along = 0;
            largest = 0;
        }
        const PictureSize& size = pictures[i];
        const double x = request.flow == Flow::Right ? along : across;
        const double y = request.flow == Flow::Right ? across : along;
        PlacedPicture placed;
        placed.left = startLeft + x;
        placed.top = startTop + y;
        // The cell under the picture's top-left corner, measured from the start cell.
        placed.cell = {sheet.rowAt(request.start.row, y), sheet.columnAt(request.start.column, x)};
        // The caption goes in the cell after the one that holds the picture's far edge.
        if (request.caption == Caption::Right)
            placed.caption =
                Cell{placed.cell.row, sheet.columnAt(request.start.column, x + size.width) + 1};
        else if (request.caption == Caption::Below)
            placed.caption =
                Cell{sheet.rowAt(request.start.row, y + size.height) + 1, placed.cell.column};
        plan.pictures.push_back(placed);
        // In Stacked flow along stays 0, so the pictures of one line share a corner, while each
        // new line still moves right past the widest picture.
        if (request.flow != Flow::Stacked)
            along += (request.flow == Flow::Right ? size.width : size.height) + request.gap;
        largest = std::max(largest, request.flow == Flow::Right ? size.height : size.width);
    }
    return plan;
}

} // namespace

LayoutPlan planLayout(const LayoutRequest& request, const std::vector<PictureSize>& pictures,
                      const SheetGrid& grid) {
    return request.cellPerPicture ? planCells(request, pictures, grid)
                                  : planFree(request, pictures, grid);
}

Cell cellAtCorner(const SheetGrid& grid, double left, double top) {
    const LayoutPlan none;
    const GrownGrid sheet(grid, none);
    constexpr double kRounding = 0.5;
    return {sheet.rowAt(0, std::max(0.0, top) + kRounding),
            sheet.columnAt(0, std::max(0.0, left) + kRounding)};
}

} // namespace tamblor::engine::layout
