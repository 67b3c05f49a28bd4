#pragma once

#include <QString>
#include <pugixml.hpp>

namespace tamblor::sheets {

class PictureModel;
class SheetModel;

// Pictures in a drawing part, written as the spreadsheet application writes them: a two-cell
// anchor that moves with its top-left cell, whose cells and offsets come from the sheet's real
// column widths and row heights.
namespace drawingxml {

// Appends the picture's anchor to the drawing's root; `embedId` is the drawing's relationship to
// the picture's media, `svgEmbedId` (when not empty) to the SVG drawing the media was drawn from.
void appendPicture(pugi::xml_node root, const SheetModel& sheet, const PictureModel& picture,
                   const QString& embedId, const QString& svgEmbedId = QString());
// Moves an existing anchor (of any kind) to the picture's position, size and frame.
void movePicture(pugi::xml_node anchor, const SheetModel& sheet, const PictureModel& picture);

} // namespace drawingxml

} // namespace tamblor::sheets
