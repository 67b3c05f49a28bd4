#pragma once

#include <QByteArray>
#include <pugixml.hpp>

namespace tamblor::sheets {

class SheetModel;

// Cells and rows of a worksheet's sheetData written from the model: numbers as <v>, texts as
// inline strings (so that no shared-strings part must change), booleans and errors typed.
namespace cellxml {

// "A1" notation of a 0-based cell.
QByteArray cellName(int row, int column);

// Gives the cell element <c> the model's value for its cell, keeping its style and other
// attributes; an empty cell keeps only them. `prefix` is the worksheet's prefix with its colon
// ("" or "x:").
void writeValue(pugi::xml_node c, const SheetModel& sheet, int row, int column,
                const QByteArray& prefix);

// A whole <row> with every value the model holds in it, its height when `height` is set.
QByteArray rowElement(const SheetModel& sheet, int row, bool height, const QByteArray& prefix);

// The element's markup without declaration or indentation.
QByteArray print(const pugi::xml_node& node);

} // namespace cellxml

} // namespace tamblor::sheets
