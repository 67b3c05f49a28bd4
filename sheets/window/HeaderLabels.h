#pragma once

#include <vector>

// Which row numbers and column letters the sheet's headers show, decided without a window.
namespace tamblor::sheets::window::headerlabels {

// The header font at 100 % and the smallest one drawn at any zoom, in pixels.
inline constexpr int kFontPixelsAtFullSize = 12;
inline constexpr int kMinimumFontPixels = 9;
// Free space between two labels, in pixels.
inline constexpr double kGap = 3.0;

// The header font's size at a zoom: scaled with the sheet, never below the readable minimum.
int fontPixels(double zoom);
// The header band's height for that font (the width of the row numbers' band follows their
// text).
int bandHeight(double zoom);

// A header cell on screen along its axis (pixels) and the length of its label along that axis.
struct Cell {
    int index;
    double start;
    double extent;
    double labelExtent;
};

// The cells (positions in `cells`) whose labels are drawn: only every step-th index (1, 2, 5,
// 10, 20, 50, ... counted from 1), the smallest step at which labels of the cells' usual size
// keep a gap between them, and of those none that would overlap the label drawn before it or
// whose cell is hidden.
std::vector<int> drawn(const std::vector<Cell>& cells);

} // namespace tamblor::sheets::window::headerlabels
