#pragma once

#include "engine/layout/PictureLayout.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tamblor::engine {

class Sheet;

// What a layout run asks beyond the placement itself.
struct LayoutRunOptions {
    layout::LayoutRequest request;
    // Captions link to their picture's file.
    bool link = false;
};

struct LayoutRunResult {
    int inserted = 0;
    // Pictures the application refused, with its reason; the others are laid out without them.
    QList<std::pair<QString, QString>> refused;
    // Caption cells that held something and were left as they were ("C4"), in run order.
    QStringList occupied;
};

// Inserts the pictures into the sheet and lays them out: positions, rows and columns grown to
// hold them in one-picture-per-cell mode (never shrunk), pictures moving and sizing with their
// cells there, and captions (the file name, optionally linked to the file) in free cells only.
// `yield` runs after each picture and returns false to stop. Throws AutomationError.
LayoutRunResult layOutPictures(Sheet& sheet, const QStringList& paths,
                               const LayoutRunOptions& options,
                               const std::function<bool()>& yield = {});

// The message that lists the caption cells left as they were; empty when there are none.
QString occupiedCaptionsText(const QStringList& cells);

// The sheet name for a file in a one-sheet-per-file run with tidy names: the file name without
// its extension, made a valid name, numbered "photo (2)", "photo (3)" when `taken` (compared
// without regard to case) already holds it.
QString tidySheetName(const QString& fileName, const QStringList& taken);

} // namespace tamblor::engine
