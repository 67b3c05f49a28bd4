#pragma once

#include "engine/layout/PictureLayout.h"
#include "pictureoptions/PictureOptions.h"

#include <QString>
#include <QStringList>

namespace tamblor::cli {

// What the command line asks for.
enum class Command { Window, Help, Version, Insert, WrongUsage };

// How the pictures of one run are placed: the window's four placements.
enum class Placement { Stacked, Right, Below, Sheets };

// Which spreadsheet application a run from the command line drives.
enum class ApplicationChoice { None, Builtin, Calc };

// The options of "tamblor insert".
struct InsertRequest {
    QStringList paths;
    QString output;
    QString into;
    QString sheet;
    QString at;
    Placement placement = Placement::Stacked;
    // Lower case, without the dot; empty means every picture extension of the add-files filter.
    QStringList extensions;
    ApplicationChoice application = ApplicationChoice::None;
    bool quiet = false;
    // The pictures' size, turn and the like; --size, --enlarge, --upright and --no-upright;
    // smaller pictures (shrink): on with --max-pixels or --quality.
    pictureoptions::PictureOptions pictureOptions;
    // The layout options; any of them (or --at with an application) makes it a layout run.
    int wrap = 0;
    double gapPoints = 0;
    bool cells = false;
    engine::layout::Caption caption = engine::layout::Caption::None;
    bool link = false;
    // --sheet-names tidy: one sheet per file named after the file without its extension, in
    // list order, a repeated name numbered.
    bool tidySheetNames = false;

    bool laidOut() const {
        return wrap > 0 || gapPoints > 0 || cells || link || tidySheetNames ||
               caption != engine::layout::Caption::None ||
               (!at.isEmpty() && application != ApplicationChoice::None);
    }
    // Pictures matched to the names in a column: each row whose name (in the column of `match`,
    // from row `fromRow` down) is a picture's file name gets that picture in its cell of column
    // `to`. Empty `match`: no matching.
    QString match;
    QString to;
    int fromRow = 2;
};

struct CommandLine {
    Command command = Command::Window;
    InsertRequest insert;
    // Why the usage is wrong, one line.
    QString problem;
};

// Reads the arguments after the program's name. No arguments start the window.
CommandLine parseCommandLine(const QStringList& arguments);

// The text of --help, which the manual page tamblor.1 says at length.
QString usageText();
// The text of --version.
QString versionText();

} // namespace tamblor::cli
