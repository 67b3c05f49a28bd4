/*
 * Checks how the command line is read. parseCommandLine must give the command, a problem text and
 * the fields of the insert request. The file also checks parseCellReference, displayProblem,
 * usageText and versionText. A last test checks that the help text, the manual page and the bash
 * completion name the same options and values. Most tests are data-driven: a _data slot fills
 * named columns row by row, and the slot of the same name fetches them with QFETCH and compares.
 */
#include "cli/CommandLine.h"
#include "cli/DisplayCheck.h"
#include "picturelist/AddImageFiles.h"
#include "sheets/protocol/CellReference.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tamblor::cli;
using namespace tamblor::sheets::protocol;
using tamblor::pictureoptions::parseSizeText;

// These declarations let the enums serve as QTest column types and as QFETCH targets; without them
// addColumn and QFETCH of Command, Placement or ApplicationChoice do not compile.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(ApplicationChoice)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void readsTheCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Command>("command");
        // An empty argument list is the window's start, not a usage problem.
        QTest::newRow("no arguments start the window") << QStringList{} << Command::Window;
        QTest::newRow("--help asks for help") << QStringList{"--help"} << Command::Help;
        QTest::newRow("-h asks for help") << QStringList{"-h"} << Command::Help;
        // Help wins even after the insert subcommand and a complete set of its options.
        QTest::newRow("help after insert asks for help")
            << QStringList{"insert", "-o", "x.xlsx", "--help"} << Command::Help;
        QTest::newRow("--version asks for the version")
            << QStringList{"--version"} << Command::Version;
        // In-process insert needs a target workbook; -o gives it here.
        QTest::newRow("insert with an output and a path inserts")
            << QStringList{"insert", "-o", "x.xlsx", "a.png"} << Command::Insert;
        // --into stands in for -o as the workbook to write to.
        QTest::newRow("insert into a workbook needs no output")
            << QStringList{"insert", "--into", "x.xlsx", "a.png"} << Command::Insert;
        // Choosing an application lifts the need for -o, unlike the default in-process run in the
        // row about no workbook.
        QTest::newRow("another application needs no output")
            << QStringList{"insert", "--application", "builtin", "a.png"} << Command::Insert;
        // A misspelt subcommand is not taken as a path.
        QTest::newRow("an unknown command is wrong")
            << QStringList{"insret", "a.png"} << Command::WrongUsage;
        // A misspelt top-level option is not mistaken for --version.
        QTest::newRow("an unknown option is wrong")
            << QStringList{"--versoin"} << Command::WrongUsage;
        // Options of insert are checked too; an unknown one fails the whole line even when the
        // rest is complete.
        QTest::newRow("an unknown option of insert is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--fast", "a.png"} << Command::WrongUsage;
        // At least one path must follow the options.
        QTest::newRow("insert without paths is wrong")
            << QStringList{"insert", "-o", "x.xlsx"} << Command::WrongUsage;
        // Without -o or --into and with the default application, the run has no workbook, so the
        // line is refused.
        QTest::newRow("insert in process without a workbook is wrong")
            << QStringList{"insert", "a.png"} << Command::WrongUsage;
        // A trailing -o with nothing after it is refused, not read as an empty output.
        QTest::newRow("an option without its value is wrong")
            << QStringList{"insert", "a.png", "-o"} << Command::WrongUsage;
        QTest::newRow("an unknown placement is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--place", "diagonal", "a.png"}
            << Command::WrongUsage;
        QTest::newRow("an unknown application is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--application", "excel", "a.png"}
            << Command::WrongUsage;
        // XFD is the last column, so XFE is refused here just as parseCellReference refuses it
        // below.
        QTest::newRow("a cell beyond the sheet is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--at", "XFE1", "a.png"}
            << Command::WrongUsage;
        // The dot is dropped from an extension, so "." leaves nothing and is refused.
        QTest::newRow("an empty extension is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--ext", ".", "a.png"} << Command::WrongUsage;
        // --sheet is refused with calc, while --at with calc in the next row is accepted.
        QTest::newRow("a sheet with another application is wrong")
            << QStringList{"insert", "--application", "calc", "--sheet", "S", "a.png"}
            << Command::WrongUsage;
        QTest::newRow("a start cell with another application lays the pictures out")
            << QStringList{"insert", "--application", "calc", "--at", "B2", "a.png"}
            << Command::Insert;
        // A wrap of 0 pictures per row is refused.
        QTest::newRow("a wrap of 0 is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--wrap", "0", "a.png"} << Command::WrongUsage;
        // A gap needs a number before its unit.
        QTest::newRow("a gap without a number is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--gap", "cm", "a.png"} << Command::WrongUsage;
        // Negative gaps are refused.
        QTest::newRow("a negative gap is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--gap", "-2mm", "a.png"}
            << Command::WrongUsage;
        // The caption places are none, right and below, so left is refused.
        QTest::newRow("an unknown caption place is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--caption", "left", "a.png"}
            << Command::WrongUsage;
        // --cells is a layout option and is refused together with a sheet per file.
        QTest::newRow("a layout with a sheet per file is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--place", "sheets", "--cells", "a.png"}
            << Command::WrongUsage;
        // The value of --sheet-names is read without regard to case: TIDY counts as tidy.
        QTest::newRow("tidy sheet names with a sheet per file lay the sheets out")
            << QStringList{"insert",        "-o",   "x.xlsx", "--place", "sheets",
                           "--sheet-names", "TIDY", "a.png"}
            << Command::Insert;
        // --sheet-names is refused unless the placement is a sheet per file.
        QTest::newRow("tidy sheet names without a sheet per file are wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--sheet-names", "tidy", "a.png"}
            << Command::WrongUsage;
        // An unknown value is refused in the equals-sign form as well.
        QTest::newRow("an unknown way of naming sheets is wrong")
            << QStringList{"insert", "-o", "x.xlsx", "--place", "sheets", "--sheet-names=neat",
                           "a.png"}
            << Command::WrongUsage;
    }
    void readsTheCommand() {
        QFETCH(QStringList, arguments);
        QFETCH(Command, command);
        const CommandLine line = parseCommandLine(arguments);
        QCOMPARE(line.command, command);
        // The problem text is empty exactly when the line is not wrong usage, so every refusal
        // must give a reason.
        QCOMPARE(line.problem.isEmpty(), command != Command::WrongUsage);
    }

    void readsEveryOptionOfInsert() {
        // Mixes the "--name=value" and separate-value forms. ".JPG" is kept as "jpg", without its
        // dot and in lower case, and a second --ext adds to the list. "c7" is kept as "C7".
        // Everything after "--" is a path even when it starts with a dash.
        const CommandLine line = parseCommandLine({"insert",    "--output=out.xlsx",
                                                   "--into",    "in.xlsx",
                                                   "--sheet",   "Photos",
                                                   "--at",      "c7",
                                                   "--place",   "Below",
                                                   "--ext",     ".JPG",
                                                   "--ext=png", "--application",
                                                   "none",      "-q",
                                                   "first.png", "folder",
                                                   "--",        "-dash.png"});
        QCOMPARE(line.command, Command::Insert);
        const InsertRequest& r = line.insert;
        QCOMPARE(r.output, QStringLiteral("out.xlsx"));
        QCOMPARE(r.into, QStringLiteral("in.xlsx"));
        QCOMPARE(r.sheet, QStringLiteral("Photos"));
        QCOMPARE(r.at, QStringLiteral("C7"));
        QCOMPARE(r.placement, Placement::Below);
        QCOMPARE(r.extensions, (QStringList{"jpg", "png"}));
        QCOMPARE(r.application, ApplicationChoice::None);
        QVERIFY(r.quiet);
        QCOMPARE(r.paths, (QStringList{"first.png", "folder", "-dash.png"}));
        // With no layout option given, the request is not laid out.
        QVERIFY(!r.laidOut());
    }

    void readsTheLayoutOptions() {
        const CommandLine line =
            parseCommandLine({"insert", "-o", "out.xlsx", "--place", "right", "--wrap", "3",
                              "--gap=2.54cm", "--cells", "--caption", "Below", "--link", "a.png"});
        QCOMPARE(line.command, Command::Insert);
        const InsertRequest& r = line.insert;
        QCOMPARE(r.wrap, 3);
        // 2.54 cm is one inch, which is 72 points.
        QCOMPARE(r.gapPoints, 72.0);
        QVERIFY(r.cells);
        // The caption place is read without regard to case, as "Below" shows.
        QCOMPARE(r.caption, tamblor::engine::layout::Caption::Below);
        QVERIFY(r.link);
        QVERIFY(r.laidOut());
    }

    void readsTheWayOfNamingSheets_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("tidy");
        QTest::newRow("tidy") << "tidy" << true;
        QTest::newRow("as-is") << "as-is" << false;
    }
    void readsTheWayOfNamingSheets() {
        QFETCH(QString, value);
        QFETCH(bool, tidy);
        const CommandLine line = parseCommandLine(
            {"insert", "-o", "out.xlsx", "--place", "sheets", "--sheet-names", value, "a.png"});
        QCOMPARE(line.command, Command::Insert);
        QCOMPARE(line.insert.tidySheetNames, tidy);
        // laidOut follows tidySheetNames here: tidy names alone make the request laid out.
        QCOMPARE(line.insert.laidOut(), tidy);
    }

    void readsThePictureOptions_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("size"); // as parseSizeText reads it
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<bool>("upright");
        QTest::newRow("no flags: natural size, upright")
            << QStringList{} << true << "natural" << false << true;
        QTest::newRow("a box in centimetres")
            << QStringList{"--size", "6x4cm"} << true << "6x4cm" << false << true;
        QTest::newRow("a width in pixels after an equals sign")
            << QStringList{"--size=w200px"} << true << "w200px" << false << true;
        // --enlarge takes effect whether it comes before or after --size.
        QTest::newRow("enlarging named before the size stays")
            << QStringList{"--enlarge", "--size", "h5cm"} << true << "h5cm" << true << true;
        QTest::newRow("enlarging named after the size")
            << QStringList{"--size", "h5cm", "--enlarge"} << true << "h5cm" << true << true;
        QTest::newRow("not upright")
            << QStringList{"--no-upright"} << true << "natural" << false << false;
        // Of --upright and --no-upright, the later one decides.
        QTest::newRow("the last of upright and not upright counts")
            << QStringList{"--no-upright", "--upright"} << true << "natural" << false << true;
        // A box without a unit is refused.
        QTest::newRow("a size without its unit is wrong")
            << QStringList{"--size", "6x4"} << false << "natural" << false << true;
        QTest::newRow("a size that is no size is wrong")
            << QStringList{"--size", "big"} << false << "natural" << false << true;
    }
    void readsThePictureOptions() {
        QFETCH(QStringList, flags);
        QFETCH(bool, valid);
        QFETCH(QString, size);
        QFETCH(bool, enlarge);
        QFETCH(bool, upright);
        const CommandLine line =
            parseCommandLine(QStringList{"insert", "-o", "x.xlsx"} + flags + QStringList{"a.jpg"});
        QCOMPARE(line.command, valid ? Command::Insert : Command::WrongUsage);
        if (!valid)
            return;
        // The expected size comes from parseSizeText on the same text and enlarge flag; only
        // accepted rows get here, and their texts all parse, so the dereference holds a value.
        QCOMPARE(line.insert.pictureOptions.size, *parseSizeText(size, enlarge));
        QCOMPARE(line.insert.pictureOptions.upright, upright);
    }

    void readsEachPlacementAndApplication_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QString>("application");
        QTest::addColumn<ApplicationChoice>("choice");
        QTest::newRow("stacked in process")
            << "stacked" << Placement::Stacked << "none" << ApplicationChoice::None;
        QTest::newRow("right in the built-in application")
            << "right" << Placement::Right << "builtin" << ApplicationChoice::Builtin;
        QTest::newRow("below in Calc")
            << "below" << Placement::Below << "calc" << ApplicationChoice::Calc;
        // The application name is read without regard to case: "CALC" is calc.
        QTest::newRow("a sheet per file in Calc")
            << "sheets" << Placement::Sheets << "CALC" << ApplicationChoice::Calc;
    }
    void readsEachPlacementAndApplication() {
        QFETCH(QString, place);
        QFETCH(Placement, placement);
        QFETCH(QString, application);
        QFETCH(ApplicationChoice, choice);
        const CommandLine line = parseCommandLine(
            {"insert", "-ox.xlsx", "--place", place, "--application", application, "a.png"});
        QCOMPARE(line.command, Command::Insert);
        QCOMPARE(line.insert.placement, placement);
        QCOMPARE(line.insert.application, choice);
        QCOMPARE(line.insert.output, QStringLiteral("x.xlsx"));
    }

    void readsSmallerPictures_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("maxPixels");
        QTest::addColumn<int>("quality");
        // With neither option, shrinking is off but the maximum of 1600 pixels and the quality of
        // 85 are still filled in.
        QTest::newRow("neither option: off, the defaults kept")
            << QStringList{} << true << false << 1600 << 85;
        // Either option alone turns shrinking on, and the other keeps its default.
        QTest::newRow("--max-pixels turns it on at the default quality")
            << QStringList{"--max-pixels", "1200"} << true << true << 1200 << 85;
        QTest::newRow("--quality turns it on at the default size")
            << QStringList{"--quality=60"} << true << true << 1600 << 60;
        QTest::newRow("both") << QStringList{"--max-pixels=800", "--quality", "100"} << true << true
                              << 800 << 100;
        // The rows show 101 and 0 refused and 100 accepted.
        QTest::newRow("a quality above 100 is wrong")
            << QStringList{"--quality", "101"} << false << false << 0 << 0;
        QTest::newRow("a quality of 0 is wrong")
            << QStringList{"--quality", "0"} << false << false << 0 << 0;
        QTest::newRow("a size that is no number is wrong")
            << QStringList{"--max-pixels", "big"} << false << false << 0 << 0;
        // The smallest size is 16 pixels, so 15 is refused.
        QTest::newRow("a size below 16 pixels is wrong")
            << QStringList{"--max-pixels", "15"} << false << false << 0 << 0;
        // A leading plus sign is refused although the digits alone would be a valid size.
        QTest::newRow("a signed size is wrong")
            << QStringList{"--max-pixels", "+900"} << false << false << 0 << 0;
    }
    void readsSmallerPictures() {
        QFETCH(QStringList, options);
        QFETCH(bool, accepted);
        QFETCH(bool, enabled);
        QFETCH(int, maxPixels);
        QFETCH(int, quality);
        const CommandLine line =
            parseCommandLine(QStringList{"insert", "-o", "x.xlsx"} + options + QStringList{"a"});
        QCOMPARE(line.command, accepted ? Command::Insert : Command::WrongUsage);
        if (!accepted)
            return;
        QCOMPARE(line.insert.pictureOptions.shrink.enabled, enabled);
        QCOMPARE(line.insert.pictureOptions.shrink.maxPixels, maxPixels);
        QCOMPARE(line.insert.pictureOptions.shrink.quality, quality);
    }

    void readsMatchingOptions_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("problem"); // a part of it; empty: accepted
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("fromRow");
        // Column letters are kept in upper case, and --from-row defaults to 2 when absent.
        QTest::newRow("names in A, pictures into B, from row 2 by default")
            << QStringList{"--into", "x.xlsx", "--match", "a", "--to", "b"} << ""
            << "A"
            << "B" << 2;
        // --sheet and --application calc go together with matching, with --from-row given as 5.
        QTest::newRow("a first row, a sheet and another application")
            << QStringList{"--into", "x.xlsx",  "--match=AA", "--to=c",        "--from-row",
                           "5",      "--sheet", "Stock",      "--application", "calc"}
            << ""
            << "AA"
            << "C" << 5;
        // -o is not enough: matching reads names from an existing workbook, so it needs --into.
        QTest::newRow("matching needs the workbook that holds the names")
            << QStringList{"-o", "x.xlsx", "--match", "A", "--to", "B"} << "--into"
            << ""
            << "" << 0;
        QTest::newRow("matching needs the column of the pictures")
            << QStringList{"--into", "x.xlsx", "--match", "A"} << "--to COLUMN"
            << ""
            << "" << 0;
        // "a" and "A" name the same column, so the pictures would cover the names.
        QTest::newRow("the pictures do not go over the names")
            << QStringList{"--into", "x.xlsx", "--match", "A", "--to", "a"} << "another column"
            << ""
            << "" << 0;
        // XFE lies past the last column, XFD.
        QTest::newRow("a column beyond the sheet is wrong")
            << QStringList{"--into", "x.xlsx", "--match", "XFE", "--to", "B"} << "not an accepted"
            << ""
            << "" << 0;
        // A column must be letters alone; A2 names a cell.
        QTest::newRow("a cell is no column")
            << QStringList{"--into", "x.xlsx", "--match", "A2", "--to", "B"} << "not an accepted"
            << ""
            << "" << 0;
        // Rows count from 1, so row 0 is refused.
        QTest::newRow("row 0 is wrong")
            << QStringList{"--into", "x.xlsx", "--match", "A", "--to", "B", "--from-row", "0"}
            << "not an accepted"
            << ""
            << "" << 0;
        QTest::newRow("a start cell does not go with matching")
            << QStringList{"--into", "x.xlsx", "--match", "A", "--to", "B", "--at", "C3"}
            << "not with --at"
            << ""
            << "" << 0;
        // The problem text lists --at and --place together, so one message serves both refusals.
        QTest::newRow("a placement does not go with matching")
            << QStringList{"--into", "x.xlsx", "--match", "A", "--to", "B", "--place", "sheets"}
            << "not with --at, --place"
            << ""
            << "" << 0;
        // --to and --from-row are refused unless --match is given.
        QTest::newRow("a picture column without matching is wrong")
            << QStringList{"--into", "x.xlsx", "--to", "B"} << "--to and --from-row need --match"
            << ""
            << "" << 0;
        QTest::newRow("a first row without matching is wrong")
            << QStringList{"--into", "x.xlsx", "--from-row", "3"}
            << "--to and --from-row need --match"
            << ""
            << "" << 0;
        // Each layout option is refused together with matching; the message names all of them.
        QTest::newRow("a layout option does not go with matching")
            << QStringList{"--into", "x.xlsx", "--match", "A", "--to", "B", "--cells"}
            << "--wrap, --gap, --cells, --caption or --link"
            << ""
            << "" << 0;
    }
    void readsMatchingOptions() {
        QFETCH(QStringList, options);
        QFETCH(QString, problem);
        QFETCH(QString, match);
        QFETCH(QString, to);
        QFETCH(int, fromRow);
        const CommandLine line =
            parseCommandLine(QStringList{"insert"} + options + QStringList{"p"});
        if (!problem.isEmpty()) {
            QCOMPARE(line.command, Command::WrongUsage);
            // The expected problem only needs to be part of the message; on failure the actual
            // message is printed.
            QVERIFY2(line.problem.contains(problem), qPrintable(line.problem));
            return;
        }
        // An accepted row must leave no problem text, and the message is printed if one appears.
        QVERIFY2(line.problem.isEmpty(), qPrintable(line.problem));
        QCOMPARE(line.command, Command::Insert);
        QCOMPARE(line.insert.match, match);
        QCOMPARE(line.insert.to, to);
        QCOMPARE(line.insert.fromRow, fromRow);
    }

    // The defaults of insert: stacked pictures, in-process run, every extension, progress shown,
    // no start cell.
    void insertDefaultsAreTheWindowsFirstStart() {
        const CommandLine line = parseCommandLine({"insert", "-o", "x.xlsx", "a.png"});
        QCOMPARE(line.insert.placement, Placement::Stacked);
        QCOMPARE(line.insert.application, ApplicationChoice::None);
        QVERIFY(line.insert.extensions.isEmpty());
        QVERIFY(!line.insert.quiet);
        QVERIFY(line.insert.at.isEmpty());
    }

    void readsCellReferences_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Rows and columns count from 0, so A1 is row 0, column 0.
        QTest::newRow("A1 is the first cell") << "A1" << true << 0 << 0;
        // $c$7: the dollars are dropped and c is read as C, giving row 6, column 2.
        QTest::newRow("lower case and dollars are read") << "$c$7" << true << 6 << 2;
        // Z is column 25, so AA is column 26; row 10 is row 9.
        QTest::newRow("AA10 is column 27") << "AA10" << true << 9 << 26;
        // The largest cell of a sheet is 1,048,576 rows by 16,384 columns.
        QTest::newRow("the last cell of a sheet") << "XFD1048576" << true << 1048575 << 16383;
        QTest::newRow("a column beyond XFD is refused") << "XFE1" << false << 0 << 0;
        QTest::newRow("a row beyond the sheet is refused") << "A1048577" << false << 0 << 0;
        QTest::newRow("row 0 is refused") << "A0" << false << 0 << 0;
        QTest::newRow("a number alone is refused") << "12" << false << 0 << 0;
        QTest::newRow("letters alone are refused") << "AB" << false << 0 << 0;
        QTest::newRow("a range is refused") << "A1:B2" << false << 0 << 0;
        // A row number too long to fit in an int is refused rather than wrapped around.
        QTest::newRow("a very long number is refused")
            << "A99999999999999999999" << false << 0 << 0;
    }
    void readsCellReferences() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, row);
        QFETCH(int, column);
        const auto cell = parseCellReference(text);
        QCOMPARE(cell.has_value(), valid);
        if (valid)
            QCOMPARE(*cell, (CellReference{row, column}));
    }

    // displayProblem reads only the environment passed to it, so each row starts from an empty
    // QProcessEnvironment.
    void knowsWhenNoWindowCanBeShown_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("canShow");
        QTest::newRow("nothing set: no display") << QStringList{} << false;
        QTest::newRow("an X display") << QStringList{"DISPLAY=:0"} << true;
        QTest::newRow("a Wayland display") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
        // A DISPLAY that is set but empty counts as no display.
        QTest::newRow("an empty DISPLAY is none") << QStringList{"DISPLAY="} << false;
        QTest::newRow("the offscreen platform draws without one")
            << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
        // Naming the xcb or wayland-egl platform does not replace a display variable; only
        // offscreen draws without one.
        QTest::newRow("the xcb platform still needs a display")
            << QStringList{"QT_QPA_PLATFORM=xcb"} << false;
        QTest::newRow("the wayland platform still needs a display")
            << QStringList{"QT_QPA_PLATFORM=wayland-egl"} << false;
    }
    void knowsWhenNoWindowCanBeShown() {
        QFETCH(QStringList, variables);
        QFETCH(bool, canShow);
        QProcessEnvironment environment;
        // section splits at the first '=' only: "DISPLAY=" gives the name DISPLAY and an empty
        // value.
        for (const QString& variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        const QString problem = displayProblem(environment);
        QCOMPARE(problem.isEmpty(), canShow);
        // The problem must fit on one line.
        QVERIFY(!problem.contains('\n'));
    }

    // Each option, and each list of values in the "a|b|c" form, must appear in usageText.
    void helpNamesEveryOption() {
        const QString help = usageText();
        // "-o," and "-q," check that the short forms are written next to their long ones.
        for (const char* option : {"--output",
                                   "-o,",
                                   "--into",
                                   "--sheet",
                                   "--at",
                                   "--place",
                                   "stacked|right|below|sheets",
                                   "--ext",
                                   "--application",
                                   "none|builtin|calc",
                                   "--max-pixels",
                                   "--quality",
                                   "--quiet",
                                   "-q,",
                                   "--help",
                                   "--version",
                                   "--wrap",
                                   "--gap",
                                   "--cells",
                                   "--caption",
                                   "none|right|below",
                                   "--link",
                                   "--size",
                                   "natural|WxH|wW|hH",
                                   "--enlarge",
                                   "--upright",
                                   "--no-upright",
                                   "--match",
                                   "--to",
                                   "--from-row",
                                   "--sheet-names",
                                   "tidy|as-is"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        // versionText starts with the program's name and a space.
        QVERIFY(versionText().startsWith(QStringLiteral("tamblor ")));
    }

    // --help, the manual page and the bash completion name the same options and values.
    void helpManualPageAndCompletionAgree() {
        QFile manual(QStringLiteral(TAMBLOR_SOURCE_DIR "/resources/tamblor.1"));
        QFile completion(QStringLiteral(TAMBLOR_SOURCE_DIR "/resources/tamblor.bash-completion"));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        QVERIFY(completion.open(QIODevice::ReadOnly));
        // roff writes a dash as "\-".
        const QString page = QString::fromUtf8(manual.readAll()).replace("\\-", "-");
        const QString completing = QString::fromUtf8(completion.readAll());
        const auto options = [](const QString& text) {
            QSet<QString> found;
            // An option is one or two dashes and lower-case letters or dashes, not preceded by a
            // word character or a dash. That way "as-is" gives no "-is", and a long option is not
            // counted a second time from its second dash.
            QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
            for (const auto& match : option.globalMatch(text))
                found.insert(match.captured(1));
            return found;
        };
        const QSet<QString> inHelp = options(usageText());
        // The help names 28 distinct options, and this number must change when an option is added
        // or removed.
        QCOMPARE(inHelp.size(), 28);
        // The options of the manual page's OPTIONS section must be the same set as those of the
        // help.
        QCOMPARE(options(page.section(".SH OPTIONS", 1).section(".SH EXIT", 0, 0)), inHelp);
        for (const QString& option : inHelp) {
            // Only long options are looked for in the completion, and --version is not required
            // there.
            if (option.startsWith("--") && option != "--version")
                QVERIFY2(completing.contains(option), qPrintable(option));
        }
        // The completion lists each set of values separated by spaces, not by bars as the help
        // does.
        for (const char* value : {"stacked right below sheets", "none builtin calc", "tidy as-is"})
            QVERIFY2(completing.contains(value), value);
        const QString listed = tamblor::picturelist::imageFileExtensions().join(' ');
        // The manual page's text is simplified first, so the extensions still match when they are
        // broken over several lines.
        QVERIFY2(page.simplified().contains(listed), qPrintable(listed));
        QVERIFY2(completing.contains(listed), qPrintable(listed));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
