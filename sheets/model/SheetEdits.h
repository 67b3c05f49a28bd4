#pragma once

#include <QString>

#include <set>
#include <utility>
#include <vector>

namespace tamblor::sheets {

// A link on a cell to an address outside the workbook (a URL or a file).
struct SheetHyperlink {
    int row = 0;
    int column = 0;
    QString address;
};

// What a user or a program changed on a sheet after it was opened: saving rewrites exactly these
// cells, rows, columns and links in the sheet's part and copies the rest of it as it was.
struct SheetEdits {
    // (row, column), 0-based.
    std::set<std::pair<int, int>> cells;
    std::set<int> rowHeights;
    std::set<int> columnWidths;
    std::vector<SheetHyperlink> hyperlinks;

    bool empty() const {
        return cells.empty() && rowHeights.empty() && columnWidths.empty() && hyperlinks.empty();
    }
};

} // namespace tamblor::sheets
