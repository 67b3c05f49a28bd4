#pragma once

#include "engine/layout/PictureLayout.h"
#include "pictureoptions/PictureOptions.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tamblor::engine {

class Sheet;
class SpreadsheetApplication;

// What a layout run asks beyond the placement itself.
struct LayoutRunOptions {
    layout::LayoutRequest request;
    // Captions link to their picture's file.
    bool link = false;
    // The first picture goes to the sheet's active cell, where the application inserts it; the
    // request's start cell is not used.
    bool startAtActiveCell = false;
    // Each picture turned upright (by its EXIF orientation) and sized as these say before it is
    // laid out: the layout goes by the pictures as shown.
    pictureoptions::SizeOptions size;
    bool upright = false;
    // One sheet per file: the sheets in list order, named after the files without extension,
    // a repeated name numbered; otherwise named as the plain run names them.
    bool tidySheetNames = false;
};

struct LayoutRunResult {
    int inserted = 0;
    // Pictures the application refused, with its reason; the others are laid out without them.
    QList<std::pair<QString, QString>> refused;
    // Caption cells that held something and were left as they were ("C4"), in run order.
    QStringList occupied;
    // One sheet per file: names the application refused, with its reason.
    QList<std::pair<QString, QString>> unnamed;
};

// Inserts the pictures into the sheet and lays them out: positions, rows and columns grown to
// hold them in one-picture-per-cell mode (never shrunk), pictures moving and sizing with their
// cells there, and captions (the file name, optionally linked to the file) in free cells only.
// `yield` runs after each picture and returns false to stop. Throws AutomationError.
LayoutRunResult layOutPictures(Sheet& sheet, const QStringList& paths,
                               const LayoutRunOptions& options,
                               const std::function<bool()>& yield = {});

// One sheet per file in the application's active workbook: its active sheet takes a picture, each
// further picture a new sheet, each laid out as `options` say and named after its file. The
// sheets come out in list order: as each new sheet goes before the active one, the pictures are
// taken from the last to the first. `yield` runs after each picture and returns false to stop.
// Throws AutomationError.
LayoutRunResult layOutSheetPerFile(SpreadsheetApplication& application, const QStringList& paths,
                                   const LayoutRunOptions& options,
                                   const std::function<bool()>& yield = {});

// The message that lists the caption cells left as they were; empty when there are none.
QString occupiedCaptionsText(const QStringList& cells);

// The sheet name for a file in a one-sheet-per-file run with tidy names: the file name without
// its extension, made a valid name, numbered "photo (2)", "photo (3)" when `taken` (compared
// without regard to case) already holds it.
QString tidySheetName(const QString& fileName, const QStringList& taken);

} // namespace tamblor::engine
