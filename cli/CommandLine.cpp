/*
 * Turns the program's arguments into a CommandLine. parseCommandLine picks the command from the
 * first argument and hands the rest of an insert run to parseInsert. parseInsert walks the
 * arguments once. It sends each option to a flag table or a value table, whose setters store into
 * the InsertRequest and refuse bad values, and collects every other argument as a path. After the
 * loop, combinationProblem checks what takes several options at once. Any failure becomes a
 * WrongUsage line with a one-line problem; usageText and versionText hold the fixed help and
 * version texts.
 */
#include "cli/CommandLine.h"

#include "engine/match/NameMatch.h"
#include "pictureoptions/Length.h"
#include "sheets/protocol/CellReference.h"

#include <QCoreApplication>
#include <functional>
#include <map>

namespace tamblor::cli {

using sheets::protocol::parseCellReference;

namespace {

// Word lists for the options that take a choice. Keys are lower case because choose() lowers the
// user's text before the lookup, so "Right" and "RIGHT" both pick Placement::Right.
const std::map<QString, Placement> kPlacements{{QStringLiteral("stacked"), Placement::Stacked},
                                               {QStringLiteral("right"), Placement::Right},
                                               {QStringLiteral("below"), Placement::Below},
                                               {QStringLiteral("sheets"), Placement::Sheets}};

const std::map<QString, ApplicationChoice> kApplications{
    {QStringLiteral("none"), ApplicationChoice::None},
    {QStringLiteral("builtin"), ApplicationChoice::Builtin},
    {QStringLiteral("calc"), ApplicationChoice::Calc}};

const std::map<QString, engine::layout::Caption> kCaptions{
    {QStringLiteral("none"), engine::layout::Caption::None},
    {QStringLiteral("right"), engine::layout::Caption::Right},
    {QStringLiteral("below"), engine::layout::Caption::Below}};

// --sheet-names maps onto a bool: tidy sets tidySheetNames and as-is clears it.
const std::map<QString, bool> kSheetNames{{QStringLiteral("tidy"), true},
                                          {QStringLiteral("as-is"), false}};

// Builds a WrongUsage line whose insert request stays at its defaults; runWithoutWindow prints
// only the problem text of such a line.
CommandLine wrong(const QString& problem) {
    CommandLine line;
    line.command = Command::WrongUsage;
    line.problem = problem;
    return line;
}

// On a miss `into` is left untouched and false is returned, so the calling setter reports the
// value as not accepted.
template <typename T> bool choose(const std::map<QString, T>& table, const QString& text, T& into) {
    const auto found = table.find(text.toLower());
    if (found == table.end())
        return false;
    into = found->second;
    return true;
}

// A whole number from lowest to highest, written in plain digits.
bool wholeNumber(const QString& text, int lowest, int highest, int& into) {
    // toInt fails on text that is no number, including an empty string. The range check then
    // refuses, for example, "0" for --quality (lowest 1). The '+' test refuses a sign that plain
    // digits exclude.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest || text.startsWith(QLatin1Char('+')))
        return false;
    into = value;
    return true;
}

// The options of "insert" that take a value, each storing it into the request; false when the
// value is not acceptable.
using Setter = std::function<bool(InsertRequest&, const QString&)>;

// Built once, on the first call, as a function-local static shared by every later parse. Each
// setter stores its value and then says whether it was acceptable. On false, parseInsert returns a
// WrongUsage line that carries a fresh default request, so a value stored before the refusal goes
// nowhere.
const std::map<QString, Setter>& valueOptions() {
    static const std::map<QString, Setter> options{
        {QStringLiteral("--output"),
         [](InsertRequest& r, const QString& v) { return r.output = v, !v.isEmpty(); }},
        {QStringLiteral("--into"),
         [](InsertRequest& r, const QString& v) { return r.into = v, !v.isEmpty(); }},
        {QStringLiteral("--sheet"),
         [](InsertRequest& r, const QString& v) { return r.sheet = v, !v.isEmpty(); }},
        {QStringLiteral("--at"),
         [](InsertRequest& r, const QString& v) {
             // The reference is kept upper-cased, while acceptance rests on parseCellReference of
             // the text as given.
             r.at = v.toUpper();
             return parseCellReference(v).has_value();
         }},
        {QStringLiteral("--place"),
         [](InsertRequest& r, const QString& v) { return choose(kPlacements, v, r.placement); }},
        {QStringLiteral("--ext"),
         [](InsertRequest& r, const QString& v) {
             // ".JPG" becomes "jpg". A lone "." leaves an empty string and is refused, as is any
             // value with a slash. Each --ext appends, so several of them allow several
             // extensions.
             QString extension = v.toLower();
             if (extension.startsWith(QLatin1Char('.')))
                 extension.remove(0, 1);
             if (extension.isEmpty() || extension.contains(QLatin1Char('/')))
                 return false;
             r.extensions.append(extension);
             return true;
         }},
        {QStringLiteral("--application"),
         [](InsertRequest& r, const QString& v) {
             return choose(kApplications, v, r.application);
         }},
        {QStringLiteral("--max-pixels"),
         [](InsertRequest& r, const QString& v) {
             // Either --max-pixels or --quality turns shrinking on, and the other keeps its
             // default. A number outside 16 to 100000 still fails the whole line.
             r.pictureOptions.shrink.enabled = true;
             return wholeNumber(v, 16, 100000, r.pictureOptions.shrink.maxPixels);
         }},
        {QStringLiteral("--quality"),
         [](InsertRequest& r, const QString& v) {
             r.pictureOptions.shrink.enabled = true;
             return wholeNumber(v, 1, 100, r.pictureOptions.shrink.quality);
         }},
        {QStringLiteral("--wrap"),
         [](InsertRequest& r, const QString& v) {
             bool ok = false;
             // A wrap below 1 is refused, so a stored wrap of 0 always means the option was not
             // given; laidOut and combinationProblem rely on wrap > 0.
             r.wrap = v.toInt(&ok);
             return ok && r.wrap >= 1;
         }},
        {QStringLiteral("--gap"),
         [](InsertRequest& r, const QString& v) {
             // The text is read with LengthUnit::Point as the unit argument and stored converted
             // to points; on failure gapPoints keeps its earlier value.
             const auto gap = pictureoptions::Length::parse(v, pictureoptions::LengthUnit::Point);
             if (gap)
                 r.gapPoints = gap->points();
             return gap.has_value();
         }},
        {QStringLiteral("--caption"),
         [](InsertRequest& r, const QString& v) { return choose(kCaptions, v, r.caption); }},
        {QStringLiteral("--sheet-names"),
         [](InsertRequest& r, const QString& v) {
             return choose(kSheetNames, v, r.tidySheetNames);
         }},
        {QStringLiteral("--size"),
         [](InsertRequest& r, const QString& v) {
             pictureoptions::SizeOptions& size = r.pictureOptions.size;
             // The current enlarge flag is handed to parseSizeText because the assignment below
             // replaces the whole SizeOptions, enlarge included. This way --enlarge keeps its
             // effect whether it comes before or after --size.
             const auto parsed = pictureoptions::parseSizeText(v, size.enlarge);
             if (parsed)
                 size = *parsed;
             return parsed.has_value();
         }},
        {QStringLiteral("--match"),
         [](InsertRequest& r, const QString& v) {
             // Columns are kept upper-cased so that matchProblem's test of --to against --match
             // sees "b" and "B" as the same column; columnNumber of the text decides acceptance.
             r.match = v.toUpper();
             return engine::match::columnNumber(v).has_value();
         }},
        {QStringLiteral("--to"),
         [](InsertRequest& r, const QString& v) {
             r.to = v.toUpper();
             return engine::match::columnNumber(v).has_value();
         }},
        {QStringLiteral("--from-row"),
         [](InsertRequest& r, const QString& v) { return wholeNumber(v, 1, 1048576, r.fromRow); }}};
    return options;
}

// The options of "insert" that take no value.
const std::map<QString, std::function<void(InsertRequest&)>>& flagOptions() {
    // Flags only set fields and cannot fail. --upright and --no-upright write the same field, so
    // the last one given wins.
    static const std::map<QString, std::function<void(InsertRequest&)>> flags{
        {QStringLiteral("--enlarge"),
         [](InsertRequest& r) { r.pictureOptions.size.enlarge = true; }},
        {QStringLiteral("--upright"), [](InsertRequest& r) { r.pictureOptions.upright = true; }},
        {QStringLiteral("--no-upright"),
         [](InsertRequest& r) { r.pictureOptions.upright = false; }},
        {QStringLiteral("--cells"), [](InsertRequest& r) { r.cells = true; }},
        {QStringLiteral("--link"), [](InsertRequest& r) { r.link = true; }}};
    return flags;
}

// A matching run puts each picture beside its name in the workbook it starts from, on any
// application (it finds the sheet itself).
QString matchProblem(const InsertRequest& request) {
    // The rules are checked in order and only the first broken one is reported. The last rule
    // turns away every layout option, since each matched picture goes into its own row's cell of
    // the --to column.
    if (request.into.isEmpty())
        return QStringLiteral("--match needs --into FILE: the workbook that holds the names");
    if (request.to.isEmpty())
        return QStringLiteral("--match needs --to COLUMN: where the pictures go");
    if (request.to == request.match)
        return QStringLiteral("--to must name another column than --match");
    if (!request.at.isEmpty() || request.placement != Placement::Stacked || request.laidOut())
        return QStringLiteral("--match places each picture in its row: not with --at, --place, "
                              "--wrap, --gap, --cells, --caption or --link");
    return QString();
}

// Checks what no single option can: what the run needs and which options go together.
QString combinationProblem(const InsertRequest& request) {
    // The rules run in order and the first broken one is the whole verdict. A run with --match
    // returns early with matchProblem's verdict, so the later rules only judge runs without
    // --match. Example: no paths fails first, whatever else is wrong. With paths and application
    // None but neither --output nor --into, the run fails for want of a workbook.
    if (request.paths.isEmpty())
        return QStringLiteral("no picture file or folder given");
    if (request.application == ApplicationChoice::None && request.output.isEmpty() &&
        request.into.isEmpty())
        return QStringLiteral("say where the workbook goes: --output FILE or --into FILE");
    if (!request.match.isEmpty())
        return matchProblem(request);
    // fromRow starts at 2, so any other value means --from-row was given.
    if (!request.to.isEmpty() || request.fromRow != 2)
        return QStringLiteral("--to and --from-row need --match");
    if (request.application != ApplicationChoice::None && !request.sheet.isEmpty())
        return QStringLiteral("--sheet needs --application none");
    if (request.tidySheetNames && request.placement != Placement::Sheets)
        return QStringLiteral("--sheet-names tidy names the sheets of --place sheets");
    // This leaves out --at and tidy sheet names, which laidOut counts, because both are allowed
    // with --place sheets.
    const bool oneSheetLayout = request.wrap > 0 || request.gapPoints > 0 || request.cells ||
                                request.link || request.caption != engine::layout::Caption::None;
    if (oneSheetLayout && request.placement == Placement::Sheets)
        return QStringLiteral("--wrap, --gap, --cells, --caption and --link place pictures on one "
                              "sheet: not with --place sheets");
    return QString();
}

// Walks the arguments once, left to right. Help anywhere stops the walk and discards what was
// read. Options are tried as quiet, then flags, then value options. A value option can be spelled
// "-oFILE", "-o FILE", "--name=value" or "--name value".
CommandLine parseInsert(const QStringList& arguments) {
    CommandLine line;
    line.command = Command::Insert;
    InsertRequest& request = line.insert;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        // "-" and anything not starting with '-' are paths. After "--" every argument is a path,
        // so a file named "-x" can be given as "-- -x".
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith('-')) {
            request.paths.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return CommandLine{Command::Help, {}, {}};
        if (argument == QLatin1String("-q") || argument == QLatin1String("--quiet")) {
            request.quiet = true;
            continue;
        }
        // Flags are looked up by the whole argument, so "--cells=1" is not a flag. It splits below
        // into "--cells", which no value option has, and is reported as unknown under its typed
        // spelling.
        if (const auto flag = flagOptions().find(argument); flag != flagOptions().end()) {
            flag->second(request);
            continue;
        }
        QString value;
        bool hasValue = false;
        // "-oout.xlsx" yields the value "out.xlsx" for --output.
        if (argument.startsWith(QLatin1String("-o")) && argument != QLatin1String("-o")) {
            value = argument.mid(2);
            argument = QStringLiteral("--output");
            hasValue = true;
        } else if (argument == QLatin1String("-o")) {
            argument = QStringLiteral("--output");
        } else if (const qsizetype equals = argument.indexOf(QLatin1Char('='));
                   argument.startsWith(QLatin1String("--")) && equals > 0) {
            value = argument.mid(equals + 1);
            argument.truncate(equals);
            hasValue = true;
        }
        const auto option = valueOptions().find(argument);
        if (option == valueOptions().end())
            return wrong(QStringLiteral("unknown option '%1'").arg(arguments[i]));
        // Without an inline value, the next argument is taken whatever it looks like, even one
        // starting with '-', and is skipped by the loop. A value option as the last argument fails
        // as needing a value.
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                return wrong(QStringLiteral("%1 needs a value").arg(argument));
            value = arguments[++i];
        }
        if (!option->second(request, value))
            return wrong(QStringLiteral("%1: '%2' is not an accepted value").arg(argument, value));
    }
    // Runs only after every argument is read, so an option's position never matters to these
    // rules.
    if (const QString problem = combinationProblem(request); !problem.isEmpty())
        return wrong(problem);
    return line;
}

} // namespace

// Only the first argument selects the command. None selects the default Window command, "-h",
// "--help" or "help" select help, "--version" selects version, and "insert" parses the rest as an
// insert run. Anything else is wrong usage, named as an option when it starts with '-' and as a
// command otherwise.
CommandLine parseCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty())
        return CommandLine{};
    const QString& first = arguments.first();
    if (first == QLatin1String("-h") || first == QLatin1String("--help") ||
        first == QLatin1String("help"))
        return CommandLine{Command::Help, {}, {}};
    if (first == QLatin1String("--version"))
        return CommandLine{Command::Version, {}, {}};
    if (first == QLatin1String("insert"))
        return parseInsert(arguments.mid(1));
    return wrong(first.startsWith('-') ? QStringLiteral("unknown option '%1'").arg(first)
                                       : QStringLiteral("unknown command '%1'").arg(first));
}

// TAMBOR_VERSION is joined to the text by literal concatenation, so it has to be a string literal
// when this file is compiled.
QString versionText() {
    return QStringLiteral("tamblor " TAMBLOR_VERSION "\n");
}

// The text is written out by hand rather than built from the option tables. Its ranges and
// defaults (quality 1 to 100, --from-row 2, wrap N) are the ones the setters and
// combinationProblem check.
QString usageText() {
    return QStringLiteral(
        "Usage: tamblor                      start the window\n"
        "       tamblor insert [OPTIONS] PATH...\n"
        "       tamblor --help | --version\n"
        "\n"
        "Puts many pictures into a spreadsheet workbook in one go. 'tamblor insert' runs without\n"
        "a window: each PATH is a picture file or a folder, whose pictures are taken from it and\n"
        "every subfolder, as \"Add All Image File(s) In Folder\" takes them.\n"
        "\n"
        "Options of insert:\n"
        "  -o, --output FILE       the workbook to write (.xlsx); an existing file is replaced\n"
        "                          only once the new one is complete\n"
        "      --into FILE         start from this workbook; without --output it is written\n"
        "                          back in place\n"
        "      --sheet NAME        the sheet to insert into (default: the active sheet; a new\n"
        "                          workbook's sheet takes this name)\n"
        "      --at CELL           the first picture's top-left cell (default: the sheet's\n"
        "                          active cell, A1 for a new workbook or an application)\n"
        "      --place stacked|right|below|sheets\n"
        "                          on top of each other (default), to the right of each other,\n"
        "                          below each other, or one sheet per file\n"
        "      --sheet-names tidy|as-is\n"
        "                          with sheets: tidy names each sheet after its file without\n"
        "                          the extension, in list order, a repeat numbered \"photo (2)\";\n"
        "                          as-is (default) names them as the window's run does\n"
        "      --wrap N            with right (below): a new row (column) after every N\n"
        "                          pictures, below the tallest (right of the widest) before\n"
        "      --gap LENGTH        space between pictures: 6pt, 2mm, 0.5cm, 0.1in, 8px\n"
        "      --cells             each picture at the top-left of its own cell; rows and\n"
        "                          columns grow to hold it and it moves and sizes with the cell\n"
        "      --caption none|right|below\n"
        "                          the file name in the next cell to the right or below; a\n"
        "                          cell that holds something is kept and named at the end\n"
        "      --link              captions link to their picture files\n"
        "      --ext EXT           only files with this extension inside folders (repeatable;\n"
        "                          default: every picture extension)\n"
        "      --application none|builtin|calc\n"
        "                          none (default): write the file in this process; builtin,\n"
        "                          calc: drive that application and leave it open\n"
        "      --max-pixels N      smaller pictures: store a picture larger than N pixels on\n"
        "                          its long side as a scaled copy (JPEG, or PNG for drawings\n"
        "                          and transparency), shown at the size the original would\n"
        "                          have; the files themselves are not changed\n"
        "      --quality Q         the JPEG quality of those copies, 1 to 100 (default 85);\n"
        "                          turns smaller pictures on (default --max-pixels 1600)\n"
        "      --size natural|WxH|wW|hH\n"
        "                          the pictures' size: natural (default: their pixels at their\n"
        "                          resolution), inside W x H, W wide or H high, the aspect\n"
        "                          ratio kept; lengths in cm, mm, in, pt or px (96 to the inch),\n"
        "                          e.g. 6x4cm, w200px, h5cm\n"
        "      --enlarge           make pictures smaller than --size larger too\n"
        "      --upright, --no-upright\n"
        "                          show photos as the camera meant them, by their EXIF\n"
        "                          orientation (default), or as stored\n"
        "      --match COLUMN      match pictures to the names in this column of the --into\n"
        "                          workbook: a row whose name is a picture's file name (without\n"
        "                          extension, spaces and letter case) gets it in its own cell\n"
        "      --to COLUMN         with --match: the column whose cells receive the pictures\n"
        "      --from-row N        with --match: the first row of names (default 2)\n"
        "  -q, --quiet             print nothing but errors\n"
        "  -h, --help              show this text\n"
        "\n"
        "Exit status: 0 all pictures inserted; 1 some could not be (each is named), some name\n"
        "had no picture (--match), or the window cannot be shown; 2 wrong usage; 3 the\n"
        "workbook could not be read or written.\n"
        "See tamblor(1).\n");
}

} // namespace tamblor::cli
