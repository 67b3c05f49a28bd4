#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tamblor::engine::calc {

// The cell cursor (column, row) of the sheet at sheetIndex in Calc's view data string, the one
// its controller hands out: "zoom/page zoom/page break;active sheet;tw:tab bar width;" and then,
// for each sheet, "column/row/split and scroll settings..." ("+" in place of "/" past row 8192).
// Empty when the string holds no such sheet.
std::optional<std::pair<int, int>> cursorFromViewData(const QString& data, int sheetIndex);

} // namespace tamblor::engine::calc
