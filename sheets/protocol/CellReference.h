#pragma once

#include <QString>
#include <optional>

namespace tamblor::sheets::protocol {

// A cell by 0-based row and column.
struct CellReference {
    int row = 0;
    int column = 0;
    bool operator==(const CellReference&) const = default;
};

// Reads "A1" notation (letters then digits, either case, optional "$" before each); nothing for
// text that names no cell of a sheet (beyond column XFD or row 1048576).
std::optional<CellReference> parseCellReference(const QString& text);

// A block of cells from its top-left to its bottom-right cell; one cell is a block of one.
struct BlockReference {
    CellReference first;
    CellReference last;
    bool operator==(const BlockReference&) const = default;
    bool oneCell() const { return first == last; }
};

// Reads "A1" or "A2:C9" (corners in either order); nothing for text that names no block.
std::optional<BlockReference> parseBlockReference(const QString& text);

} // namespace tamblor::sheets::protocol
