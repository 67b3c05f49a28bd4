// The window's run with layout options, through the run-window seam on the built-in application
// linked in: which run the options choose, where the pictures go for the window's choices, the
// boxes at the end, tidy sheet names and a stop.
#include "engine/SpreadsheetApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/WindowLayoutRun.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/StopRequest.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/engine/run/ScriptedRunWindow.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;
using engine::CellValue;
using pictureoptions::CaptionPlace;
using pictureoptions::FilePlacement;
using pictureoptions::PictureOptions;

namespace {
// The expected left and top of one picture in points, compared with QCOMPARE against the sheet's
// values.
struct Spot {
    double left, top;
};
using Spots = QList<Spot>;
} // namespace

// Lets PictureOptions be a QTest data column.
Q_DECLARE_METATYPE(PictureOptions)

class TestWindowLayoutRun : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The provider is built on this storage by reference; declared before it, the storage is
    // destroyed after it.
    std::unique_ptr<sheets::XlsxStorage> m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_provider;
    std::unique_ptr<platform::ScriptedMessageBoxService> m_boxes;
    std::unique_ptr<testing::ScriptedRunWindow> m_window;
    // Cleared in init so a stop requested by one test never reaches the next.
    platform::StopRequest m_stop;

    // A JPEG at 72 dpi, so its pixels are points.
    QString picture(const QString& name, int width, int height) {
        // Names such as "a/photo.jpg" need their subdirectory made first.
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        // 2835 dots per metre is 72 dpi (72 / 0.0254 = 2834.6), so one pixel is one point.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        if (!image.save(path, "JPEG"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // 100 x 50, 40 x 80 and 60 x 30 points.
    QStringList mixed() {
        return {picture(QStringLiteral("wide.jpg"), 100, 50),
                picture(QStringLiteral("tall.jpg"), 40, 80),
                picture(QStringLiteral("small.jpg"), 60, 30)};
    }
    // The checks right after each call read the finished result, so the run has ended by the time
    // this returns.
    void run(const PictureOptions& options) {
        engine::startInsertRun(*m_window, *m_provider, *m_boxes, m_stop, options);
    }
    // The application the run worked in, for inspecting sheets and pictures afterwards.
    std::shared_ptr<engine::SpreadsheetApplication> runApplication() {
        return m_provider->attach();
    }
    QStringList sheetNames() {
        QStringList names;
        const auto sheets = runApplication()->sheets();
        // Sheet collections count from 1.
        for (int i = 1; i <= sheets->count(); ++i)
            names << sheets->item(i)->name();
        return names;
    }
    // A workbook written by the built-in application with a value in each given cell.
    QString workbookWith(const QStringList& cells) {
        // A separate provider on the same storage makes the file, leaving m_provider untouched
        // before the run.
        engine::inprocess::InProcessApplicationProvider maker(*m_storage);
        const auto app = maker.create();
        const auto book = app->workbooks()->add();
        for (const QString& cell : cells)
            app->activeSheet()->range(cell)->setValue(QStringLiteral("kept"));
        const QString path = m_dir->filePath(QStringLiteral("target.xlsx"));
        book->saveAs(path);
        return path;
    }

private slots:
    // Every collaborator is built fresh, so no window script, box text or workbook carries over
    // between tests.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_storage = std::make_unique<sheets::XlsxStorage>();
        m_provider = std::make_unique<engine::inprocess::InProcessApplicationProvider>(*m_storage);
        m_boxes = std::make_unique<platform::ScriptedMessageBoxService>();
        m_window = std::make_unique<testing::ScriptedRunWindow>();
        m_stop.clear();
    }

    void onlyChangedLayoutOptionsChooseTheLayoutRun_data() {
        QTest::addColumn<PictureOptions>("options");
        QTest::addColumn<bool>("laidOut");
        PictureOptions options;
        QTest::newRow("the defaults keep the plain run") << options << false;
        options.size.mode = pictureoptions::SizeMode::Width;
        // Size, turn and shrink options are changed here without any layout field, and must still
        // give the plain run.
        options.upright = false;
        options.shrink.enabled = true;
        QTest::newRow("sizes, turns and smaller pictures keep the plain run") << options << false;
        // Builds default options with one layout field changed, so each row proves that field
        // alone picks the layout run.
        const auto with = [](auto change) {
            PictureOptions changed;
            change(changed.layout);
            return changed;
        };
        using L = pictureoptions::LayoutOptions;
        QTest::newRow("a start cell")
            << with([](L& l) { l.startCell = QStringLiteral("B3"); }) << true;
        QTest::newRow("rows of N") << with([](L& l) { l.wrap = 3; }) << true;
        QTest::newRow("a gap") << with([](L& l) { l.gap.value = 2; }) << true;
        QTest::newRow("one picture per cell")
            << with([](L& l) { l.cellPerPicture = true; }) << true;
        QTest::newRow("captions") << with([](L& l) { l.caption = CaptionPlace::Below; }) << true;
        QTest::newRow("tidy sheet names") << with([](L& l) { l.tidySheetNames = true; }) << true;
        QTest::newRow("placement into a file")
            << with([](L& l) { l.intoFile = FilePlacement::Right; }) << true;
    }
    void onlyChangedLayoutOptionsChooseTheLayoutRun() {
        QFETCH(PictureOptions, options);
        QFETCH(bool, laidOut);
        QCOMPARE(engine::needsLayoutRun(options), laidOut);
    }

    // One sheet per file tells the runs apart: the plain run adds each sheet before the last,
    // so its sheets come in reverse list order; the layout run keeps the list's order.
    void theDefaultsRunThePlainRunAndLayoutOptionsTheLayoutRun_data() {
        QTest::addColumn<PictureOptions>("options");
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("defaults: the plain run")
            << PictureOptions{}
            << QStringList{QStringLiteral("talljpg"), QStringLiteral("widejpg")};
        PictureOptions captions;
        captions.layout.caption = CaptionPlace::Right;
        QTest::newRow("captions: the layout run")
            << captions << QStringList{QStringLiteral("widejpg"), QStringLiteral("talljpg")};
    }
    void theDefaultsRunThePlainRunAndLayoutOptionsTheLayoutRun() {
        QFETCH(PictureOptions, options);
        QFETCH(QStringList, sheets);
        // Only the first two files, wide then tall, so each expected list has two sheet names,
        // each file's name without its dot.
        m_window->option5 = false;
        m_window->entries = mixed().mid(0, 2);
        run(options);
        // Exactly one box, "Done.", so neither run reported a problem.
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(sheetNames(), sheets);
    }

    void placesTheWindowsPicturesAsTheOptionsSay_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("below");
        QTest::addColumn<PictureOptions>("options");
        QTest::addColumn<Spots>("expected");
        PictureOptions cells;
        cells.layout.cellPerPicture = true;
        cells.layout.caption = CaptionPlace::Below;
        cells.layout.captionLink = true;
        // Columns grow in whole pixels of 0.75 points: 100 points are 134 px, 100.5 points.
        QTest::newRow("to the right, one per cell, linked captions below")
            << true << false << cells << Spots{{0, 0}, {100.5, 0}, {148.5, 0}};
        PictureOptions columns;
        columns.layout.wrap = 2;
        columns.layout.gap = {6, pictureoptions::LengthUnit::Point};
        // The first column holds 100 x 50 and 40 x 80: the second goes to 50 + 6 = 56, and the
        // third starts a new column at the widest 100 + 6 = 106.
        QTest::newRow("below in columns of two with a gap of 6 points")
            << false << true << columns << Spots{{0, 0}, {0, 56}, {106, 0}};
        PictureOptions fromB3;
        fromB3.layout.startCell = QStringLiteral("B3");
        // Column A of 48 and rows 1 and 2 of 15 points put B3 at 48, 30; with neither direction
        // chosen all three share that spot.
        QTest::newRow("stacked from B3")
            << false << false << fromB3 << Spots{{48, 30}, {48, 30}, {48, 30}};
        PictureOptions sized = columns;
        sized.size.mode = pictureoptions::SizeMode::Height;
        sized.size.height = {40, pictureoptions::LengthUnit::Point};
        sized.size.enlarge = true;
        // Shown 80 x 40, 20 x 40, 80 x 40: the second column right of the widest.
        QTest::newRow("below in columns of two, each picture 40 points high")
            << false << true << sized << Spots{{0, 0}, {0, 46}, {86, 0}};
    }
    void placesTheWindowsPicturesAsTheOptionsSay() {
        QFETCH(bool, right);
        QFETCH(bool, below);
        QFETCH(PictureOptions, options);
        QFETCH(Spots, expected);
        // Each row's two direction flags go to the window, which the run consults to decide where
        // the pictures go.
        m_window->option1 = right;
        m_window->option3 = below;
        m_window->entries = mixed();
        run(options);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        // The window is made busy once and released once.
        QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
        // The progress text ends as "Progress Bar", after a "Processing:" line for the last file.
        QCOMPARE(m_window->texts.last(), QStringLiteral("Progress Bar"));
        QVERIFY(m_window->texts.contains(QStringLiteral("Processing: small.jpg")));
        const auto sheet = runApplication()->activeSheet();
        QCOMPARE(sheet->pictures()->count(), 3);
        for (int i = 0; i < 3; ++i) {
            const auto picture = sheet->pictures()->item(i + 1);
            QCOMPARE(picture->left(), expected[i].left);
            QCOMPARE(picture->top(), expected[i].top);
        }
        // Only the row with captions below checks this: the second picture sits in column B, so
        // its linked caption is in B2.
        if (options.layout.caption == CaptionPlace::Below)
            QCOMPARE(sheet->range(QStringLiteral("B2"))->value(),
                     CellValue(QStringLiteral("tall.jpg")));
    }

    // Into a file from C2, one per cell below with captions to the right: the caption cell that
    // holds something is kept and named in one box before "Done.".
    void anOccupiedCaptionCellOfTheTargetIsKeptAndReported() {
        // option4 is what the checks test below sets from its intoFile column; with a target it
        // sends the pictures into that workbook.
        m_window->option4 = true;
        m_window->target = workbookWith({QStringLiteral("D3")});
        m_window->entries = mixed();
        PictureOptions options;
        options.layout.startCell = QStringLiteral("C2");
        options.layout.intoFile = FilePlacement::Below;
        options.layout.cellPerPicture = true;
        options.layout.caption = CaptionPlace::Right;
        run(options);
        // Pictures go into C2, C3 and C4 with captions in D2, D3 and D4; only D3 already held a
        // value, so it alone is named.
        QCOMPARE(m_boxes->texts(),
                 (QStringList{QStringLiteral("These caption cells already held something and "
                                             "were left as they were: D3."),
                              QStringLiteral("Done.")}));
        const auto sheet = runApplication()->activeSheet();
        QCOMPARE(sheet->range(QStringLiteral("D3"))->value(), CellValue(QStringLiteral("kept")));
        QCOMPARE(sheet->range(QStringLiteral("D2"))->value(),
                 CellValue(QStringLiteral("wide.jpg")));
        QCOMPARE(sheet->range(QStringLiteral("D4"))->value(),
                 CellValue(QStringLiteral("small.jpg")));
        const auto third = sheet->pictures()->item(3);
        // The third picture sits exactly on C4, even though its caption was not written.
        QCOMPARE(third->top(), sheet->range(QStringLiteral("C4"))->top());
        QCOMPARE(third->left(), sheet->range(QStringLiteral("C4"))->left());
    }

    // Without a start cell the pictures start at the active cell the workbook was saved with,
    // here C3 behind a column B of 90 points and a row 2 of 40 points (openpyxl writes it).
    void withoutAStartCellThePicturesStartAtTheActiveCell() {
        const QString book = m_dir->filePath(QStringLiteral("active.xlsx"));
        QProcess python;
        // Needs python3 at that path with openpyxl installed, or the checks below fail.
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from openpyxl import Workbook
wb = Workbook()
ws = wb.active
ws["A1"] = "title"
ws.column_dimensions["B"].width = 17.86
ws.row_dimensions[2].height = 40
ws.sheet_view.selection[0].activeCell = "C3"
ws.sheet_view.selection[0].sqref = "C3"
wb.save(sys.argv[1])
)"),
                                                          book});
        // Waits up to 60 seconds; on a non-zero exit the script's error output is the failure
        // message.
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        m_window->option4 = true;
        m_window->target = book;
        m_window->entries = mixed();
        PictureOptions options;
        options.layout.intoFile = FilePlacement::Right;
        run(options);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        const auto sheet = runApplication()->activeSheet();
        const auto c3 = sheet->range(QStringLiteral("C3"));
        // Loose bounds: A of 48 plus B of about 90 gives about 138, past 128, and row 1 of 15 plus
        // row 2 of 40 gives 55, past 54.
        QVERIFY(c3->left() > 48 + 80);
        QVERIFY(c3->top() > 15 + 39);
        const auto pictures = sheet->pictures();
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(pictures->item(i)->top(), c3->top());
        QCOMPARE(pictures->item(1)->left(), c3->left());
        // Placed to the right without a gap: the second after the 100-wide first, the third after
        // a further 40.
        QCOMPARE(pictures->item(2)->left(), c3->left() + 100);
        QCOMPARE(pictures->item(3)->left(), c3->left() + 140);
        // The workbook's own content in A1 is still there after the run.
        QCOMPARE(sheet->range(QStringLiteral("A1"))->value(), CellValue(QStringLiteral("title")));
    }

    void theChecksOfThePlainRunComeFirst_data() {
        QTest::addColumn<bool>("intoFile");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<QString>("box");
        // A target of only spaces counts as none typed.
        QTest::newRow("no target typed") << true << QStringLiteral("  ") << true
                                         << QStringLiteral("You forgot to select output file to "
                                                           "insert images.");
        QTest::newRow("a target that is not there")
            << true << QStringLiteral("/nonexistent/book.xlsx") << true
            << QStringLiteral("Output file to insert images not found.");
        QTest::newRow("an empty list")
            << false << QString() << false << QStringLiteral("No files added.");
    }
    void theChecksOfThePlainRunComeFirst() {
        QFETCH(bool, intoFile);
        QFETCH(QString, target);
        QFETCH(bool, withFiles);
        QFETCH(QString, box);
        m_window->option4 = intoFile;
        m_window->target = target;
        if (withFiles)
            m_window->entries = mixed();
        PictureOptions options;
        // One picture per cell makes this a layout run, yet the plain run's checks still answer
        // first.
        options.layout.cellPerPicture = true;
        run(options);
        QCOMPARE(m_boxes->texts(), QStringList{box});
        // Nothing was started in the application and the window never went busy, so each check
        // ends the run before any work begins.
        QCOMPARE(m_provider->runningCount(), 0);
        QVERIFY(m_window->busyChanges.isEmpty());
    }

    // One sheet per file with tidy names: the sheets in list order, a repeated name numbered.
    void tidySheetNamesFollowTheListAndNumberRepeats() {
        m_window->option5 = false;
        // The same file name from three folders, plus a name with two dots.
        m_window->entries = {picture(QStringLiteral("photo.jpg"), 30, 20),
                             picture(QStringLiteral("a/photo.jpg"), 20, 30),
                             picture(QStringLiteral("b.c.png"), 10, 10),
                             picture(QStringLiteral("b/photo.jpg"), 20, 20)};
        PictureOptions options;
        options.layout.tidySheetNames = true;
        run(options);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        // Only the last dot's extension goes (b.c.png gives b.c), and repeats are numbered from 2
        // in list order.
        QCOMPARE(sheetNames(), (QStringList{QStringLiteral("photo"), QStringLiteral("photo (2)"),
                                            QStringLiteral("b.c"), QStringLiteral("photo (3)")}));
        const auto sheets = runApplication()->sheets();
        // The second sheet holds a/photo.jpg at its natural 20 x 30, so the sheets follow the
        // list.
        QCOMPARE(sheets->item(2)->pictures()->item(1)->width(), 20.0);
        QCOMPARE(sheets->item(2)->pictures()->item(1)->height(), 30.0);
    }

    // Without tidy names a repeated name is refused by the application: one box lists it.
    void refusedSheetNamesAreListedInOneBox() {
        m_window->option5 = false;
        // Both files give the sheet name photojpg, so the second is refused.
        m_window->entries = {picture(QStringLiteral("photo.jpg"), 30, 20),
                             picture(QStringLiteral("a/photo.jpg"), 20, 30)};
        PictureOptions options;
        // Captions make this a layout run without tidy names.
        options.layout.caption = CaptionPlace::Right;
        run(options);
        QCOMPARE(m_boxes->texts().size(), 2);
        QVERIFY2(m_boxes->texts().first().startsWith(
                     QStringLiteral("These sheet names were refused:\nphotojpg: ")),
                 qPrintable(m_boxes->texts().first()));
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("Done."));
        // The refused sheet is still added, only not under that name, so there are two sheets.
        QCOMPARE(runApplication()->sheets()->count(), 2);
    }

    // Stopped while it yields after the second picture: those two are laid out, the box says so.
    void aStopLaysOutWhatWasInserted() {
        m_window->option1 = true;
        m_window->entries = mixed();
        int yields = 0;
        // Four yields mean the second picture was shown and yielded after, so the stop comes
        // before the third.
        m_window->onYield = [&] {
            // Each picture is shown, then yielded after.
            if (++yields == 4)
                m_stop.request();
        };
        PictureOptions options;
        options.layout.cellPerPicture = true;
        run(options);
        QCOMPARE(m_boxes->texts(),
                 QStringList{QStringLiteral("Stopped: 2 of 3 pictures inserted.")});
        const auto pictures = runApplication()->activeSheet()->pictures();
        QCOMPARE(pictures->count(), 2);
        // The second picture lands at 100.5 as in the first placement row, and one picture per
        // cell gives it MoveAndSize.
        QCOMPARE(pictures->item(2)->left(), 100.5);
        QCOMPARE(pictures->item(2)->placement(), engine::Placement::MoveAndSize);
        // A stopped run still releases the window.
        QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
    }

    // Another workbook came up before the first picture: the pictures still go into the run's
    // workbook, and once the box is answered that workbook is the one in front.
    void theRunsWorkbookComesToTheFrontAtItsEnd() {
        m_window->option1 = true;
        m_window->entries = mixed();
        int yields = 0;
        m_window->onYield = [&] {
            // The new workbook comes up on the first yield, before the first picture is inserted.
            if (++yields == 1)
                runApplication()->workbooks()->add();
        };
        PictureOptions options;
        options.layout.cellPerPicture = true;
        run(options);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        // activeSheet reads the workbook in front, so this passes only if the run's workbook is
        // back in front holding all three pictures.
        QCOMPARE(runApplication()->activeSheet()->pictures()->count(), 3);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestWindowLayoutRun)
#include "tst_windowlayoutrun.moc"
