#pragma once

#include "engine/match/NameMatch.h"
#include "pictureoptions/PictureOptions.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tamblor::engine {

class Sheet;

// Where the names are and where their pictures go; columns and rows 1-based.
struct MatchRequest {
    int nameColumn = 1;
    int firstRow = 2;
    int pictureColumn = 2;
};

struct MatchRunResult {
    // What matched; its matched rows are those that got their picture (not the refused ones,
    // nor those after a stop).
    match::MatchPlan plan;
    // Pictures put into the sheet (a stopped run puts fewer than the plan's matched rows).
    int inserted = 0;
    // Pictures the application refused, with its reason; their rows stay without a picture.
    QList<std::pair<QString, QString>> refused;
};

// Puts each picture beside its name: reads the name column from the first row down to the
// sheet's last used row, matches the names against the list, and puts each matched row's
// picture into that row's cell of the picture column, one picture per cell: turned upright and
// sized as the picture options say, the row grown to the picture's height and the column to the
// widest (never shrunk), each picture at its cell's top-left corner, moving and sizing with it.
// Picture cells that hold something are left as they were; a picture the application refuses is
// listed and the run goes on. `yield` runs after each picture with the count inserted and the count
// matched, and returns false to stop. Throws AutomationError.
MatchRunResult matchPicturesToNames(Sheet& sheet, const QStringList& paths,
                                    const MatchRequest& request,
                                    const pictureoptions::PictureOptions& options = {},
                                    const std::function<bool(int done, int total)>& yield = {});

} // namespace tamblor::engine
