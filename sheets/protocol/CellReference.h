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

} // namespace tamblor::sheets::protocol
