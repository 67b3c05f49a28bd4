/*
 * Runs the command line's insert command end to end through runCli and checks its exit status, its
 * standard output and error, and the workbook it writes. init() rebuilds a temporary folder before
 * every row, with a picture tree and inputs that must be skipped or refused. The expected results
 * come from other paths through the program: windowRun for the window's run,
 * engine::layOutPictures on an in-process application, and direct reads of saved files through
 * placedInFile and zipEntries. The command line must match them in placement and, where checked,
 * byte for byte in the package parts.
 */
#include "engine/Excel1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/match/NameMatch.h"
#include "engine/run/LayoutRun.h"
#include "pictureoptions/PictureOptions.h"
#include "tests/OrientedPicture.h"
#include "tests/cli/CliFixture.h"
#include "tests/engine/run/MatchWorkbook.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;
using namespace tamblor::testing;
using cli::Placement;

// Registers Placement with the meta-type system, so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Placement)

namespace {} // namespace

class TestInsertCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Data rows use "{dir}" because the folder is made only in init(), after the data function has
    // run. Each argument has the placeholder replaced with the current folder's path.
    QStringList expand(QStringList arguments) const {
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("{dir}"), m_dir->path());
        return arguments;
    }
    // The pictures of the folder "pics" in the order the folder scan gives them.
    QStringList scanOrder() const {
        // Files of a folder come before its subfolders: sub/f.JPG precedes sub/deeper/e.jpg. The
        // extra files init() adds are not in this list, so the whole folder gives six pictures.
        QStringList names{"a.png", "b.jpg", "c.bmp", "sub/d.png", "sub/f.JPG", "sub/deeper/e.jpg"};
        for (QString& name : names)
            name = path("pics/" + name);
        return names;
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        makePictureFolder(m_dir->path());
        // Not taken: other extensions, the scan's rules for "~", hidden files and unsafe names.
        writeFile(path("pics/notes.txt"), "not a picture");
        makePicture(path("pics/~a.png"), 10, 10, 96, "PNG");
        makePicture(path("pics/.hidden.png"), 10, 10, 96, "PNG");
        // The control character in the folder name makes g.png one of the names the scan must
        // refuse.
        makePicture(path(QStringLiteral("pics/bad\x01name/g.png")), 10, 10, 96, "PNG");
        // The length is given so all 20 bytes are written. The bytes begin like a JPEG but hold no
        // image, so loading must fail on its content, not on its name.
        writeFile(path("broken/broken.jpg"), QByteArray("\xff\xd8\xff\xe0 this is no JPEG", 20));
        QDir().mkpath(path("empty"));
        // Starts like a zip and stops; used as an --into workbook that cannot be opened, and later
        // left out of the list of written workbooks.
        writeFile(path("damaged.xlsx"), "PK\x03\x04 a zip that ends at once");
        sheets::XlsxStorage storage;
        sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
        // Together with damaged.xlsx, this is one of the two files the root folder holds before
        // any run.
        application.addWorkbook()->saveAs(path(".hidden.xlsx"));
    }

    // Every option and exit status, checked from the outside: the status, the workbook written
    // (its sheets and how many pictures each holds) and what standard error says.
    void endsWithTheStatusThatSaysWhatHappened_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("workbook");
        // Each entry is a sheet name, a colon and the number of pictures found on that sheet, in
        // file order.
        QTest::addColumn<QStringList>("sheets"); // "name:count"
        QTest::addColumn<QString>("message");
        const QString out = "{dir}/out.xlsx";
        // Six, because only the six scanOrder() pictures qualify; the text file, "~a.png",
        // ".hidden.png" and the file under the badly named folder are all skipped.
        QTest::newRow("a folder goes in with every subfolder, pictures only")
            << QStringList{"insert", "-o", out, "{dir}/pics"} << 0 << out << QStringList{"Sheet1:6"}
            << "inserted 6 pictures";
        // "JPG" matches b.jpg, sub/f.JPG and sub/deeper/e.jpg: 3 pictures.
        QTest::newRow("--ext keeps one extension in any letter case")
            << QStringList{"insert", "-o", out, "--ext", "JPG", "{dir}/pics"} << 0 << out
            << QStringList{"Sheet1:3"} << "inserted 3 pictures";
        // A leading dot is accepted: "png" and ".bmp" take a.png, sub/d.png and c.bmp. An empty
        // message matches any standard error.
        QTest::newRow("--ext given twice keeps both")
            << QStringList{"insert", "-o", out, "--ext", "png", "--ext", ".bmp", "{dir}/pics"} << 0
            << out << QStringList{"Sheet1:3"} << "";
        // The filter applies only to folder scans; b.jpg is taken although only png was asked for.
        QTest::newRow("--ext leaves files named on the command line alone")
            << QStringList{"insert", "-o", out, "--ext", "png", "{dir}/pics/b.jpg"} << 0 << out
            << QStringList{"Sheet1:1"} << "";
        // Each sheet is named after its file without the dot, and e.jpg's sheet comes first in the
        // written file.
        QTest::newRow("--place sheets gives a sheet per file named as the window names them")
            << QStringList{"insert",
                           "-o",
                           out,
                           "--place",
                           "sheets",
                           "{dir}/pics/a.png",
                           "{dir}/pics/sub/deeper/e.jpg"}
            << 0 << out << QStringList{"ejpg:1", "apng:1"} << "";
        // With tidy names the extension is dropped. The second a.png cannot reuse "a", so it
        // becomes "a (2)".
        QTest::newRow("--sheet-names tidy: sheets in list order, a repeated name numbered")
            << QStringList{"insert",
                           "-o",
                           out,
                           "--place",
                           "sheets",
                           "--sheet-names",
                           "tidy",
                           "{dir}/pics/a.png",
                           "{dir}/pics/sub/deeper/e.jpg",
                           "{dir}/pics/a.png"}
            << 0 << out << QStringList{"a:1", "e:1", "a (2):1"} << "inserted 3 pictures";
        QTest::newRow("--sheet names the new workbook's sheet")
            << QStringList{"insert", "-o", out, "--sheet", "Photos", "{dir}/pics/a.png"} << 0 << out
            << QStringList{"Photos:1"} << "";
        // Status 1 means some pictures went in and some did not; the two good ones are still
        // written.
        QTest::newRow("a damaged picture among good ones is named, the others go in")
            << QStringList{"insert",
                           "-o",
                           out,
                           "{dir}/pics/a.png",
                           "{dir}/broken/broken.jpg",
                           "{dir}/pics/b.jpg"}
            << 1 << out << QStringList{"Sheet1:2"} << "broken.jpg: The picture";
        // Also status 1: one path is bad, but a.png is still inserted.
        QTest::newRow("a missing path is named, the others go in")
            << QStringList{"insert", "-o", out, "{dir}/nothing.png", "{dir}/pics/a.png"} << 1 << out
            << QStringList{"Sheet1:1"} << "nothing.png: No such file or directory";
        // Still status 1, but with nothing to insert no workbook is written.
        QTest::newRow("a folder without pictures writes nothing")
            << QStringList{"insert", "-o", out, "{dir}/empty"} << 1 << "" << QStringList{}
            << "no pictures to insert";
        // Status 2 is for bad usage, caught before anything is read or written.
        QTest::newRow("wrong usage writes nothing")
            << QStringList{"insert", "-o", out, "--place", "diagonal", "{dir}/pics"} << 2 << ""
            << QStringList{} << "--place: 'diagonal' is not an accepted value";
        // Status 3 covers the --into and output file failures in this row and the following ones;
        // none of them leaves a workbook.
        QTest::newRow("a missing workbook to start from writes nothing")
            << QStringList{"insert", "--into", "{dir}/missing.xlsx", "-o", out, "{dir}/pics"} << 3
            << "" << QStringList{} << "cannot read";
        QTest::newRow("a damaged workbook to start from writes nothing")
            << QStringList{"insert", "--into", "{dir}/damaged.xlsx", "-o", out, "{dir}/pics"} << 3
            << "" << QStringList{} << "cannot open";
        QTest::newRow("a folder as the workbook to start from writes nothing")
            << QStringList{"insert", "--into", "{dir}/pics", "-o", out, "{dir}/pics"} << 3 << ""
            << QStringList{} << "not a regular file";
        QTest::newRow("a hidden workbook to start from is refused as the window refuses it")
            << QStringList{"insert", "--into", "{dir}/.hidden.xlsx", "-o", out, "{dir}/pics"} << 3
            << "" << QStringList{} << "its name begins with \".\"";
        // The missing folder is not created; the write fails instead.
        QTest::newRow("an output in a missing folder is not written")
            << QStringList{"insert", "-o", "{dir}/no/such/out.xlsx", "{dir}/pics"} << 3 << ""
            << QStringList{} << "cannot write";
        // With -q, success prints nothing at all, as checked further down.
        QTest::newRow("--quiet says nothing when all went well")
            << QStringList{"insert", "-q", "-o", out, "{dir}/pics"} << 0 << out
            << QStringList{"Sheet1:6"} << "";
    }
    void endsWithTheStatusThatSaysWhatHappened() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, workbook);
        QFETCH(QStringList, sheets);
        QFETCH(QString, message);
        const CliResult result = runCli(expand(arguments));
        // contains("") is always true, so rows with an empty message check only status and files.
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.status, status);
        QVERIFY(result.out.isEmpty());
        if (arguments.contains("-q"))
            QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        // Without QDir::Hidden, ".hidden.xlsx" is not listed; damaged.xlsx is removed by hand.
        // Whatever is left was written by the run.
        QStringList written = QDir(m_dir->path()).entryList({"*.xlsx"}, QDir::Files);
        written.removeAll("damaged.xlsx");
        if (workbook.isEmpty()) {
            QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
            // Nor a temporary file beside the target: only the two workbooks made in init().
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
            return;
        }
        QStringList counts;
        QString last;
        // Groups consecutive pictures by sheet. Sheets A, A, B give "A:2", "B:1"; a sheet reached
        // again after another would appear twice.
        for (const Placed& placed : placedInFile(expand({workbook}).first())) {
            // A new sheet starts its own entry at zero before the increment below.
            if (placed.sheet != last)
                counts.append(placed.sheet + ":0");
            last = placed.sheet;
            // Reads the number after the colon, adds one and writes the entry back.
            counts.last() =
                placed.sheet + ":" + QString::number(counts.last().section(':', 1).toInt() + 1);
        }
        QCOMPARE(counts, sheets);
    }

    void takesFolderPicturesInTheScansOrder() {
        QCOMPARE(runCli(expand({"insert", "-o", "{dir}/out.xlsx", "{dir}/pics"})).status, 0);
        QStringList descriptions;
        sheets::XlsxStorage storage;
        sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
        // Each picture's description is its file name, so the order on sheet 1 shows the order the
        // folder was scanned in.
        for (const auto& picture : application.openWorkbook(path("out.xlsx"))->sheet(1)->pictures())
            descriptions.append(picture->description());
        QStringList names;
        for (const QString& file : scanOrder())
            names.append(QFileInfo(file).fileName());
        QCOMPARE(descriptions, names);
    }

    // The same list gives the same workbook as the window's run, picture by picture.
    void placesPicturesAsTheWindowsRunDoes_data() {
        // The enum drives windowRun and the matching text drives the command line, so both runs
        // get the same placement.
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("intoMadeBefore");
        QTest::newRow("on top of each other") << Placement::Stacked << "stacked" << false;
        QTest::newRow("to the right of each other") << Placement::Right << "right" << false;
        QTest::newRow("below each other") << Placement::Below << "below" << false;
        QTest::newRow("one sheet per file") << Placement::Sheets << "sheets" << false;
        QTest::newRow("below pictures already there, from the workbook's active cell")
            << Placement::Below << "below" << true;
        QTest::newRow("stacked at the workbook's active cell")
            << Placement::Stacked << "stacked" << true;
    }
    void placesPicturesAsTheWindowsRunDoes() {
        QFETCH(Placement, placement);
        QFETCH(QString, place);
        QFETCH(bool, intoMadeBefore);
        QString into;
        if (intoMadeBefore) {
            // A workbook with a picture of its own and its active cell at C4.
            sheets::XlsxStorage storage;
            sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
            auto book = application.addWorkbook();
            // Cells are zero-based row then column, so {3, 2} is C4.
            book->activeSheet()->setActiveCell({3, 2});
            // The workbook's own picture is moved down to top 30, so pictures placed below must
            // start under it.
            book->activeSheet()->insertPicture(scanOrder().last())->setTop(30);
            into = path("before.xlsx");
            book->saveAs(into);
        }
        QStringList arguments{"insert", "-o", path("out.xlsx"), "--place", place, path("pics")};
        // When a workbook to start from exists, both runs start from it.
        if (!into.isEmpty())
            arguments << "--into" << into;
        QCOMPARE(runCli(arguments).status, 0);
        const QList<Placed> got = placedInFile(path("out.xlsx"));
        QList<Placed> want;
        // Runs the same list through the window's run. The callback records its placements and
        // saves the workbook for the byte comparison below.
        windowRun(placement, into, scanOrder(), [&](sheets::WorkbookModel& book) {
            want = placedIn(book);
            book.saveAs(path("window.xlsx"));
        });
        QCOMPARE(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            QCOMPARE(got[i].sheet, want[i].sheet);
            QCOMPARE(got[i].name, want[i].name);
            // Positions and sizes are in points and may differ only by rounding, up to 1e-3.
            QVERIFY(qAbs(got[i].left - want[i].left) < 1e-3);
            QVERIFY(qAbs(got[i].top - want[i].top) < 1e-3);
            QVERIFY(qAbs(got[i].width - want[i].width) < 1e-3);
            QVERIFY(qAbs(got[i].height - want[i].height) < 1e-3);
        }
        // Both files hold the same parts with the same bytes, but for the times they were made at
        // (two saves may fall in different seconds).
        const auto cliParts = zipEntries(path("out.xlsx"));
        const auto windowParts = zipEntries(path("window.xlsx"));
        QCOMPARE(cliParts.keys(), windowParts.keys());
        for (auto it = cliParts.begin(); it != cliParts.end(); ++it) {
            // docProps/core.xml is the part that holds the save times.
            if (it.key() == QLatin1String("docProps/core.xml"))
                continue;
            // Every other part must match byte for byte; a failure names the part.
            QVERIFY2(it.value().bytes == windowParts.value(it.key()).bytes, qPrintable(it.key()));
        }
    }

    // Photos turned right and upside down, one without orientation and a tiny one, sized and
    // turned by the flags exactly as the window's run does with the same options.
    void sizesAndTurnsPicturesAsTheWindowsRunDoes_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<bool>("upright");
        QTest::newRow("the defaults turn photos upright at their natural size")
            << QStringList{} << "natural" << false << true;
        QTest::newRow("inside 6 x 4 cm")
            << QStringList{"--size", "6x4cm"} << "6x4cm" << false << true;
        QTest::newRow("200 pixels wide, enlarging the tiny one")
            << QStringList{"--size=w200px", "--enlarge"} << "w200px" << true << true;
        QTest::newRow("3 cm high, as stored")
            << QStringList{"--no-upright", "--size", "h3cm"} << "h3cm" << false << false;
    }
    void sizesAndTurnsPicturesAsTheWindowsRunDoes() {
        QFETCH(QStringList, flags);
        QFETCH(QString, size);
        QFETCH(bool, enlarge);
        QFETCH(bool, upright);
        const QStringList photos{path("photos/1-right.jpg"), path("photos/2-down.jpg"),
                                 path("photos/3-plain.jpg"), path("photos/4-tiny.jpg")};
        QDir().mkpath(path("photos"));
        // The four photos have different orientations and sizes. Only the first two are checked
        // for a turn, against 90 and 180 degrees below.
        writeFile(photos[0], orientedJpeg(6, 400, 300));
        writeFile(photos[1], orientedJpeg(3, 300, 200));
        writeFile(photos[2], orientedJpeg(0, 200, 300));
        writeFile(photos[3], orientedJpeg(8, 12, 9));
        QCOMPARE(runCli(QStringList{"insert", "-o", path("out.xlsx"), "--place", "below"} + flags +
                        QStringList{path("photos")})
                     .status,
                 0);
        pictureoptions::PictureOptions options;
        // Each row's size text is one that parses, so the result can be dereferenced; enlarge
        // follows the --enlarge flag.
        options.size = *pictureoptions::parseSizeText(size, enlarge);
        options.upright = upright;
        QList<Placed> want;
        windowRun(
            Placement::Below, QString(), photos,
            [&](sheets::WorkbookModel& book) {
                want = placedIn(book);
                book.saveAs(path("window.xlsx"));
            },
            options);
        const QList<Placed> got = placedInFile(path("out.xlsx"));
        // The folder holds just the four photos, so all four must be placed.
        QCOMPARE(got.size(), 4);
        QCOMPARE(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            QVERIFY(qAbs(got[i].left - want[i].left) < 1e-3);
            QVERIFY(qAbs(got[i].top - want[i].top) < 1e-3);
            QVERIFY(qAbs(got[i].width - want[i].width) < 1e-3);
            QVERIFY(qAbs(got[i].height - want[i].height) < 1e-3);
            QCOMPARE(got[i].frame, want[i].frame);
        }
        // With --no-upright, the stored orientation is ignored and no rotation is written.
        QCOMPARE(got[0].frame.rotation, upright ? 90.0 : 0.0);
        QCOMPARE(got[1].frame.rotation, upright ? 180.0 : 0.0);
        // The drawing part holds anchors, sizes and rotations, so equal bytes mean equal placement
        // in the file as well.
        QCOMPARE(zipEntries(path("out.xlsx")).value("xl/drawings/drawing1.xml").bytes,
                 zipEntries(path("window.xlsx")).value("xl/drawings/drawing1.xml").bytes);
    }

    // The first picture's top-left corner is the cell given; the others follow it as the
    // placement says.
    void startsFromTheCellGiven_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("place");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("A1 is the sheet's corner") << "A1"
                                                  << "stacked" << 0.0 << 0.0;
        // C3 lies two columns and two rows from A1. With the default 48-point columns and 15-point
        // rows, that gives 96 and 30.
        QTest::newRow("stacked at C3, two default columns and rows in")
            << "C3"
            << "stacked" << 96.0 << 30.0;
        QTest::newRow("below each other from C3") << "C3"
                                                  << "below" << 96.0 << 30.0;
        // Lower-case "b4" is accepted. One column and three rows give 48 and 45.
        QTest::newRow("to the right of each other from B4") << "b4"
                                                            << "right" << 48.0 << 45.0;
    }
    void startsFromTheCellGiven() {
        QFETCH(QString, cell);
        QFETCH(QString, place);
        QFETCH(double, left);
        QFETCH(double, top);
        QCOMPARE(runCli({"insert", "-o", path("out.xlsx"), "--at", cell, "--place", place,
                         path("pics/a.png"), path("pics/b.jpg"), path("pics/c.bmp")})
                     .status,
                 0);
        const QList<Placed> placed = placedInFile(path("out.xlsx"));
        QCOMPARE(placed.size(), 3);
        QCOMPARE(placed[0].left, left);
        QCOMPARE(placed[0].top, top);
        for (qsizetype i = 1; i < placed.size(); ++i) {
            const Placed& before = placed[i - 1];
            // Placed to the right, each picture starts where the previous one ends. Otherwise each
            // keeps the first picture's left edge.
            QCOMPARE(placed[i].left, place == "right" ? before.left + before.width : left);
            // Likewise, each picture placed below starts at the previous bottom; the others share
            // the first top.
            QCOMPARE(placed[i].top, place == "below" ? before.top + before.height : top);
        }
    }

    // The layout options through the command line place the pictures as the layout run does on
    // the built-in application linked in.
    void laysOutAsTheLayoutRunDoes_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("application");
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("wrap");
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("cells");
        QTest::addColumn<int>("caption");
        using layout = engine::layout::Flow;
        // A visible tamblor-sheets would outlive the test; the process is covered by the
        // application's own tests, the command line's choice of run here.
        for (const QString application : {QStringLiteral("none")}) {
            QTest::addRow("%s: rows of two to the right from B2 with a 3 mm gap",
                          qPrintable(application))
                << QStringList{"--place", "right", "--wrap", "2", "--gap", "3mm", "--at", "B2"}
                << application << int(layout::Right) << 2 << 3.0 * 72 / 25.4 << false << 0;
            QTest::addRow("%s: one per cell below with linked captions to the right",
                          qPrintable(application))
                << QStringList{"--place", "below", "--cells", "--caption", "right", "--link"}
                << application << int(layout::Below) << 0 << 0.0 << true
                << int(engine::layout::Caption::Right);
            QTest::addRow("%s: rows of two to the right, one per cell, each 40 points high",
                          qPrintable(application))
                << QStringList{"--place", "right",  "--wrap", "2",
                               "--cells", "--size", "h40pt",  "--enlarge"}
                << application << int(layout::Right) << 2 << 0.0 << true << 0;
        }
    }

    void laysOutAsTheLayoutRunDoes() {
        QFETCH(QStringList, options);
        QFETCH(QString, application);
        QFETCH(int, flow);
        QFETCH(int, wrap);
        QFETCH(double, gap);
        QFETCH(bool, cells);
        QFETCH(int, caption);
        const QStringList pictures{path("pics/a.png"), path("pics/b.jpg"), path("pics/c.bmp")};
        QStringList arguments{"insert", "-o", path("out.xlsx"), "--application", application};
        const auto result = runCli(arguments + options + pictures);
        QVERIFY2(result.status == 0, qPrintable(result.err));

        sheets::XlsxStorage storage;
        engine::inprocess::InProcessApplicationProvider provider(storage);
        auto app = provider.create();
        app->workbooks()->add();
        engine::layout::LayoutRequest request;
        // Only the first row passes --at B2, zero-based {1, 1}; the others start at A1.
        request.start =
            options.contains("B2") ? engine::layout::Cell{1, 1} : engine::layout::Cell{0, 0};
        request.flow = engine::layout::Flow(flow);
        request.wrap = wrap;
        request.gap = gap;
        request.cellPerPicture = cells;
        request.caption = engine::layout::Caption(caption);
        // The second field is the link option, on when --link was given.
        engine::LayoutRunOptions run{request, options.contains("--link")};
        if (const qsizetype size = options.indexOf("--size"); size >= 0)
            run.size = *pictureoptions::parseSizeText(options[size + 1], true);
        // Set because the command line turns photos upright by default.
        run.upright = true;
        engine::layOutPictures(*app->activeSheet(), pictures, run);
        app->activeWorkbook()->saveAs(path("direct.xlsx"));

        const QList<Placed> viaCli = placedInFile(path("out.xlsx"));
        const QList<Placed> direct = placedInFile(path("direct.xlsx"));
        QCOMPARE(viaCli.size(), 3);
        for (qsizetype i = 0; i < 3; ++i) {
            QCOMPARE(viaCli[i].left, direct[i].left);
            QCOMPARE(viaCli[i].top, direct[i].top);
            QCOMPARE(viaCli[i].width, direct[i].width);
            QCOMPARE(viaCli[i].height, direct[i].height);
            if (options.contains("h40pt"))
                QCOMPARE(viaCli[i].height, 40.0);
        }
        const auto out = zipEntries(path("out.xlsx"));
        const QByteArray sheet = out.value("xl/worksheets/sheet1.xml").bytes;
        // With --link, the caption to the right of the first picture (at A1) becomes a hyperlink
        // in B1.
        QCOMPARE(sheet.contains("<hyperlink ref=\"B1\""), options.contains("--link"));
        // One picture per cell shows up as twoCell anchors in the drawing part.
        QCOMPARE(out.value("xl/drawings/drawing1.xml").bytes.contains("editAs=\"twoCell\""), cells);
    }

    void namesTheCaptionCellsItLeft() {
        {
            sheets::XlsxStorage storage;
            sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
            auto book = application.addWorkbook();
            // {1, 0} is A2, the first picture's caption cell when pictures go right from A1 with
            // captions below.
            book->activeSheet()->setCellValue({1, 0}, QStringLiteral("mine"));
            book->saveAs(path("in.xlsx"));
        }
        // Without -o, the result is written back into in.xlsx, which is reopened below.
        const auto result =
            runCli({"insert", "--into", path("in.xlsx"), "--place", "right", "--cells", "--caption",
                    "below", path("pics/a.png"), path("pics/b.jpg")});
        QCOMPARE(result.status, 0);
        // The occupied cell is reported, and the run still succeeds.
        QVERIFY2(result.err.contains("These caption cells already held something and were left "
                                     "as they were: A2."),
                 qPrintable(result.err));
        sheets::XlsxStorage storage;
        sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
        auto book = application.openWorkbook(path("in.xlsx"));
        // A2 keeps its own value, while B2, the caption cell of the second picture, gets that
        // picture's file name.
        QCOMPARE(book->activeSheet()->cellValue({1, 0}), sheets::CellInput(QStringLiteral("mine")));
        QCOMPARE(book->activeSheet()->cellValue({1, 1}),
                 sheets::CellInput(QStringLiteral("b.jpg")));
    }

    // A built-in application that cannot be started: one line, nothing written.
    void saysOnceWhenTheApplicationCannotStart() {
        const CliResult result =
            runCli({"insert", "--application", "builtin", "-o", path("out.xlsx"), path("pics")},
                   false, path("empty"));
        QCOMPARE(result.status, 3);
        QVERIFY2(result.err.startsWith("tamblor: cannot start the spreadsheet application: "),
                 qPrintable(result.err));
        // Exactly one line, with no progress or summary after the failure.
        QCOMPARE(result.err.count('\n'), 1);
        // The application failed before anything was written, so no output exists.
        QVERIFY(!QFile::exists(path("out.xlsx")));
    }

    void refusesASheetTheWorkbookDoesNotHave() {
        sheets::XlsxStorage storage;
        sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
        application.addWorkbook()->saveAs(path("book.xlsx"));
        // Saved bytes, so the refused run can be shown to leave the workbook as it was.
        const QByteArray before = fileBytes(path("book.xlsx"));
        const CliResult result =
            runCli({"insert", "--into", path("book.xlsx"), "--sheet", "Nope", path("pics")});
        // A sheet the workbook lacks counts as bad usage (2), not as a file failure (3).
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains("no sheet named \"Nope\""));
        QCOMPARE(fileBytes(path("book.xlsx")), before);
    }

    // A failure leaves the workbook named by --into and an existing output as they were.
    void leavesFilesUntouchedWhenTheWorkbookFails_data() {
        QTest::addColumn<QByteArray>("content");
        // The explicit length writes exactly these 11 bytes.
        QTest::newRow("a zip that ends at once") << QByteArray("PK\x03\x04 broken", 11);
        QTest::newRow("text named .xlsx") << QByteArray("name,value\n1,2\n");
        QTest::newRow("an empty file") << QByteArray();
    }
    void leavesFilesUntouchedWhenTheWorkbookFails() {
        QFETCH(QByteArray, content);
        writeFile(path("in.xlsx"), content);
        writeFile(path("out.xlsx"), "the output as it was");
        // Without -o, the run would write into in.xlsx itself; it must leave it alone.
        const CliResult inPlace = runCli({"insert", "--into", path("in.xlsx"), path("pics")});
        QCOMPARE(inPlace.status, 3);
        // With -o, an output that already exists must survive a failed read of the input.
        const CliResult elsewhere =
            runCli({"insert", "--into", path("in.xlsx"), "-o", path("out.xlsx"), path("pics")});
        QCOMPARE(elsewhere.status, 3);
        // One line on standard error for the failure, nothing more.
        QCOMPARE(elsewhere.err.count('\n'), 1);
        QCOMPARE(fileBytes(path("in.xlsx")), content);
        QCOMPARE(fileBytes(path("out.xlsx")), QByteArray("the output as it was"));
    }

    // --match: the report on standard output, status 1 for the name without a picture, and the
    // written workbook with each picture in its row's cell of B.
    void matchesPicturesToTheNamesOfAWorkbook_data() {
        QTest::addColumn<QString>("application");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("written in this process back into the workbook") << "none" << true;
        // The applications that stay open for their user are driven through the program itself,
        // which ends them (tst_tamblorprogram).
        QTest::newRow("written in this process to another file") << "none" << false;
    }
    void matchesPicturesToTheNamesOfAWorkbook() {
        QFETCH(QString, application);
        QFETCH(bool, inPlace);
        const QString book = path("stock.xlsx");
        // Writes a fresh workbook of names; it is written again before the second run, because a
        // run in place changes it.
        matchworkbook::write(book);
        QDir().mkpath(path("products"));
        const QStringList pictures = matchworkbook::pictures(path("products"));
        // The target column is given in lower case as "b", which the check below reads as column
        // 2.
        QStringList arguments{"insert", "--into",        book,        "--match", "A", "--to",
                              "b",      "--application", application, "-q"};
        const QString written = inPlace ? book : path("matched.xlsx");
        if (!inPlace)
            arguments << "-o" << written;
        // Named one by one: the list order decides between pictures of one name.
        const CliResult quiet = runCli(arguments + pictures);
        QCOMPARE(quiet.status, 1);
        QVERIFY2(quiet.out.isEmpty(), qPrintable(quiet.out));
        arguments.removeAll("-q");
        matchworkbook::write(book);
        const CliResult result = runCli(arguments + pictures);
        QCOMPARE(result.status, 1);
        // Without -q, the report goes to standard output, followed by a newline.
        QCOMPARE(result.out, QString::fromLatin1(matchworkbook::kReport) + '\n');
        QVERIFY2(result.err.contains("inserted 5 pictures"), qPrintable(result.err));

        sheets::XlsxStorage storage;
        engine::inprocess::InProcessApplicationProvider provider(storage);
        // Opens the written file with the in-process provider, so cell positions can be compared
        // with picture positions.
        auto app = engine::OpenWorkbookInNewExcel(provider, written);
        auto sheet = app->activeSheet();
        QCOMPARE(sheet->pictures()->count(), 5);
        // B7 keeps its text, so that cell is not overwritten.
        QCOMPARE(sheet->range("B7")->value(), engine::CellValue(QStringLiteral("old photo")));
        for (int i = 1; i <= 5; ++i) {
            auto picture = sheet->pictures()->item(i);
            // Each picture is matched to a row by finding the row in 2..8 whose cell in column B
            // has the same top; the loop stops past 8 if none does.
            int row = 2;
            while (row <= 8 && sheet->cells(row, 2)->top() != picture->top())
                ++row;
            QVERIFY2(row <= 8, "a picture in no row");
            QCOMPARE(picture->left(), sheet->cells(row, 2)->left());
            QCOMPARE(picture->placement(), engine::Placement::MoveAndSize);
            const QString name = engine::match::shownText(sheet->cells(row, 1)->value());
            // compare() returns zero only for a name that trims to "sku-1" in any case; those
            // names are looked up as "SKU-1", all others as they stand.
            QCOMPARE(picture->height(),
                     matchworkbook::heightOf(name.trimmed().compare("sku-1", Qt::CaseInsensitive)
                                                 ? name
                                                 : QStringLiteral("SKU-1")));
        }
    }

    void matchingSaysWhenTheSheetIsMissing() {
        const QString book = path("stock.xlsx");
        matchworkbook::write(book);
        // The sheet check must also apply in match mode, with the same status 2.
        const CliResult result = runCli({"insert", "--into", book, "--sheet", "Nope", "--match",
                                         "A", "--to", "B", path("pics")});
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains("has no sheet named \"Nope\""), qPrintable(result.err));
    }

    // Standard error a terminal: one line rewriting itself; otherwise nothing but the summary.
    void showsProgressOnlyOnATerminal_data() {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("summary");
        QTest::newRow("a terminal shows progress and the summary") << true << false << true << true;
        QTest::newRow("a pipe shows the summary alone") << false << false << false << true;
        QTest::newRow("quiet on a terminal shows nothing") << true << true << false << false;
    }
    void showsProgressOnlyOnATerminal() {
        QFETCH(bool, terminal);
        QFETCH(bool, quiet);
        QFETCH(bool, progress);
        QFETCH(bool, summary);
        QStringList arguments{"insert", "-o", path("out.xlsx"), path("pics")};
        if (quiet)
            arguments << "-q";
        // The second argument makes standard error look like a terminal or not.
        const CliResult result = runCli(arguments, terminal);
        QCOMPARE(result.status, 0);
        // The first of six pictures is 1/6, shown as 16.7%.
        QCOMPARE(result.err.contains(QStringLiteral("1/6 16.7% a.png (")), progress);
        // Progress rewrites its line with carriage returns, so "\r" appears only when progress is
        // shown.
        QCOMPARE(result.err.contains("\r"), progress);
        QCOMPARE(result.err.contains("tamblor: inserted 6 pictures into " + path("out.xlsx")),
                 summary);
        if (!progress)
            QCOMPARE(result.err.count('\n'), summary ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestInsertCommand)
#include "tst_insertcommand.moc"
