/*
 * Tests the picture insert run end to end. A ScriptedRunWindow supplies the options and the list,
 * a scripted message box service records every box, and the provider is either the application
 * linked in or real tamblor-sheets processes. Each test sets the window's fields, runs, and then
 * attaches to the application the run left behind to read its sheets and placed pictures. Failures
 * are checked by the line number each "Application Error" box names. main runs the whole class
 * once for each way.
 */
#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/InsertRun.h"
#include "engine/run/RunWindow.h"
#include "pictureoptions/ExifOrientation.h"
#include "pictureoptions/PictureOptions.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/StopRequest.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/OrientedPicture.h"
#include "tests/engine/builtin/SheetsProcessFixture.h"
#include "tests/engine/run/ScriptedRunWindow.h"
#include "tests/sheets/SavedWorkbook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <stdexcept>

using namespace tamblor;
using engine::SpreadsheetApplication;
using testing::ScriptedRunWindow;

namespace {

// A placed picture's position and size in points, copied out as plain numbers so that whole lists
// can be compared.
struct PictureBox {
    double left, top, width, height;
};

} // namespace

// Runs against the built-in application linked in, or against real tamblor-sheets processes;
// each way is a class of its own below, so a report names the one that failed.
class TestInsertRun : public QObject {
    Q_OBJECT
protected:
    // Decides in init which provider m_provider points at, and whether cleanup has processes to
    // end.
    explicit TestInsertRun(bool realProcesses) : m_real(realProcesses) {}

private:
    const bool m_real;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<sheets::XlsxStorage> m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_inProcess;
    std::unique_ptr<testing::SheetsProcesses> m_processes;
    // Not owned: it points into m_inProcess or m_processes, whichever init filled, and it is reset
    // with them on every init.
    engine::ApplicationProvider* m_provider = nullptr;
    std::unique_ptr<platform::ScriptedMessageBoxService> m_boxes;
    std::unique_ptr<ScriptedRunWindow> m_window;

    // A JPEG at 72 DPI, so its pixels are points.
    QString picture(const QString& name, int width, int height) {
        // Creates any subfolder in the name, so that "a/one.jpg" and "b/two.jpg" can share a base
        // name in different folders.
        QDir().mkpath(QFileInfo(m_dir->filePath(name)).path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // 2835 dots per metre × 0.0254 ≈ 72 per inch, so each pixel is one point and the expected
        // sizes are the pixel counts.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        const QString path = m_dir->filePath(name);
        image.save(path, "JPEG");
        return path;
    }
    // A marked JPEG at 72 DPI with the EXIF orientation (none when 0).
    QString orientedPicture(const QString& name, int width, int height, int orientation) {
        const QByteArray jpeg = encoded(markedPicture(width, height), "jpeg", 72);
        QFile file(m_dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        // Orientation 0 writes the plain JPEG with no EXIF block. Any other value adds an APP1
        // block that carries only that orientation.
        file.write(orientation == 0 ? jpeg
                                    : withApp1(jpeg, exifApp1Body(exifTiff(orientation, false))));
        return file.fileName();
    }
    // The plain run: it uses no stop request and the default picture options.
    void run() { engine::insertPictures(*m_window, *m_provider, *m_boxes); }
    // Connects to the application the run left running, so that its workbook can be read after the
    // run has returned.
    std::shared_ptr<SpreadsheetApplication> runApplication() { return m_provider->attach(); }
    // How many instances a run left running.
    int running() {
        if (!m_real)
            return m_inProcess->runningCount();
        try {
            m_provider->attach();
            return 1;
        } catch (const engine::AutomationError&) {
            return 0;
        }
    }
    // Collection items are numbered from 1, so k runs from 1 to count.
    static QList<PictureBox> boxesOn(engine::Sheet& sheet) {
        QList<PictureBox> out;
        auto pictures = sheet.pictures();
        for (int k = 1; k <= pictures->count(); ++k) {
            auto p = pictures->item(k);
            out.append({p->left(), p->top(), p->width(), p->height()});
        }
        return out;
    }
    QStringList sheetNames() {
        QStringList names;
        auto sheets = runApplication()->activeWorkbook()->sheets();
        for (int i = 1; i <= sheets->count(); ++i)
            names << sheets->item(i)->name();
        return names;
    }
    QStringList reports() {
        QStringList out;
        for (const auto& b : m_boxes->boxes()) {
            if (b.caption == QLatin1String("Application Error"))
                out << b.text.section(QStringLiteral("at line "), 1)
                           .section(QLatin1Char('\r'), 0, 0);
        }
        return out;
    }

private slots:
    // Everything is fresh for each test: folder, storage, provider, boxes and window. The
    // application title set here becomes the caption that checksEndTheRunBeforeAnythingChanges
    // expects on its boxes.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_storage = std::make_unique<sheets::XlsxStorage>();
        if (m_real) {
            m_processes = std::make_unique<testing::SheetsProcesses>();
            m_provider = &m_processes->provider();
        } else {
            m_inProcess =
                std::make_unique<engine::inprocess::InProcessApplicationProvider>(*m_storage);
            m_provider = m_inProcess.get();
        }
        m_boxes = std::make_unique<platform::ScriptedMessageBoxService>();
        m_boxes->setApplicationTitle(QStringLiteral("Tamblor"));
        m_window = std::make_unique<ScriptedRunWindow>();
    }

    // Runs leave their instances visible; end them so the next run finds none running.
    void cleanup() {
        if (!m_real)
            return;
        // At most ten rounds. Each round attaches to one instance, hands its process id to the
        // fixture, asks it to quit and waits until it is gone. The first attach that throws means
        // none are left.
        for (int i = 0; i < 10; ++i) {
            try {
                auto instance = m_processes->provider().attachInstance();
                m_processes->adopt(instance.channel->processId());
                instance.channel->call(sheets::protocol::kApplicationHandle,
                                       sheets::protocol::Member::Quit,
                                       sheets::protocol::CallKind::Get, {});
                testing::waitUntilGone(instance.channel->processId());
            } catch (const engine::AutomationError&) {
                break;
            }
        }
        m_processes.reset();
    }

    // Each top or left is the sum of the heights or widths before it: heights 100 and 50 give tops
    // 0, 100 and 150.
    void placementFollowsThePictureBefore_data() {
        QTest::addColumn<bool>("option1");
        QTest::addColumn<bool>("option3");
        QTest::addColumn<QList<double>>("tops");
        QTest::addColumn<QList<double>>("lefts");
        QTest::newRow("below each other: heights 100, 50, 80 give tops 0, 100, 150")
            << false << true << QList<double>{0, 100, 150} << QList<double>{0, 0, 0};
        QTest::newRow("to the right: widths 60, 40, 30 give lefts 0, 60, 100")
            << true << false << QList<double>{0, 0, 0} << QList<double>{0, 60, 100};
        QTest::newRow("on top of each other: nothing moves")
            << false << false << QList<double>{0, 0, 0} << QList<double>{0, 0, 0};
    }
    // Besides the placement, the test checks that the run ends with one "Done." box, that the
    // middle picture keeps its natural 50 points, and that one-sheet mode leaves only Sheet1.
    void placementFollowsThePictureBefore() {
        QFETCH(bool, option1);
        QFETCH(bool, option3);
        QFETCH(QList<double>, tops);
        QFETCH(QList<double>, lefts);
        m_window->option1 = option1;
        m_window->option3 = option3;
        m_window->entries = {picture("a/one.jpg", 60, 100), picture("b/two.jpg", 40, 50),
                             picture("c/three.jpg", 30, 80)};
        run();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        auto app = runApplication();
        QVERIFY(app);
        const auto placed = boxesOn(*app->activeSheet());
        QCOMPARE(placed.size(), 3);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(placed[k].top, tops[k]);
            QCOMPARE(placed[k].left, lefts[k]);
        }
        QCOMPARE(placed[1].height, 50.0);
        QCOMPARE(sheetNames(), QStringList{QStringLiteral("Sheet1")});
    }

    // Three photos stored 200 x 100, 200 x 100 and 20 x 10 points, with the orientations given.
    void picturesSizedAndTurnedTouchAsShown_data() {
        // Row one: 200 × 100 fits 2 × 2 in (144 points) as 144 × 72. Orientation 6 turns it to
        // stand 72 × 144 at rotation 90, so the third starts at 72 + 144 = 216 and stays 20 × 10
        // without enlarging. Row two: 1 in wide with enlarging makes every box 72 wide, and the
        // box of the photo turned by 8 is 72 × 144. Row four: 25.4 mm is 72 points high, and with
        // upright off orientation 6 turns nothing.
        QTest::addColumn<bool>("toTheRight");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QList<int>>("orientations");
        QTest::addColumn<QList<QRectF>>("boxes");
        QTest::addColumn<QList<double>>("rotations");
        QTest::newRow("below, inside 2 x 2 in: the turned photo stands, the tiny one stays small")
            << false << "2x2in" << false << true << QList<int>{1, 6, 1}
            << QList<QRectF>{{0, 0, 144, 72}, {0, 72, 72, 144}, {0, 216, 20, 10}}
            << QList<double>{0, 90, 0};
        QTest::newRow("to the right, 1 in wide, enlarging: each is 72 points wide")
            << true << "w1in" << true << true << QList<int>{1, 8, 3}
            << QList<QRectF>{{0, 0, 72, 36}, {72, 0, 72, 144}, {144, 0, 72, 36}}
            << QList<double>{0, 270, 180};
        QTest::newRow("below, natural size, upright: a photo turned right is 100 x 200")
            << false << "natural" << false << true << QList<int>{1, 6, 5}
            << QList<QRectF>{{0, 0, 200, 100}, {0, 100, 100, 200}, {0, 300, 10, 20}}
            << QList<double>{0, 90, 270};
        QTest::newRow("below, 25.4 mm high, not upright: the stored sides count")
            << false << "h25.4mm" << false << false << QList<int>{6, 6, 0}
            << QList<QRectF>{{0, 0, 144, 72}, {0, 72, 144, 72}, {0, 144, 20, 10}}
            << QList<double>{0, 0, 0};
    }
    // Boxes are compared within 1e-6 points. The flips must match turnForOrientation when upright
    // is on, and must both be off when it is not.
    void picturesSizedAndTurnedTouchAsShown() {
        QFETCH(bool, toTheRight);
        QFETCH(QString, size);
        QFETCH(bool, enlarge);
        QFETCH(bool, upright);
        QFETCH(QList<int>, orientations);
        QFETCH(QList<QRectF>, boxes);
        QFETCH(QList<double>, rotations);
        m_window->option1 = toTheRight;
        m_window->option3 = !toTheRight;
        m_window->entries = {orientedPicture("a.jpg", 200, 100, orientations[0]),
                             orientedPicture("b.jpg", 200, 100, orientations[1]),
                             orientedPicture("c.jpg", 20, 10, orientations[2])};
        pictureoptions::PictureOptions options;
        // Dereferenced without a check, so every size text in the data rows must parse.
        options.size = *pictureoptions::parseSizeText(size, enlarge);
        options.upright = upright;
        // A stop request that is never pressed, passed only to reach the overload that takes
        // options.
        const platform::StopRequest never;
        engine::insertPictures(*m_window, *m_provider, *m_boxes, never, options);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        auto pictures = runApplication()->activeSheet()->pictures();
        QCOMPARE(pictures->count(), 3);
        for (int k = 0; k < 3; ++k) {
            auto p = pictures->item(k + 1);
            const QRectF box(p->left(), p->top(), p->width(), p->height());
            QVERIFY2(qAbs(box.x() - boxes[k].x()) < 1e-6 && qAbs(box.y() - boxes[k].y()) < 1e-6 &&
                         qAbs(box.width() - boxes[k].width()) < 1e-6 &&
                         qAbs(box.height() - boxes[k].height()) < 1e-6,
                     qPrintable(QStringLiteral("picture %1 at %2,%3 %4 x %5")
                                    .arg(k + 1)
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(box.width())
                                    .arg(box.height())));
            QCOMPARE(p->rotation(), rotations[k]);
            const auto turn = upright ? pictureoptions::turnForOrientation(orientations[k])
                                      : pictureoptions::Turn{};
            QCOMPARE(p->horizontalFlip(), turn.flipHorizontal);
            QCOMPARE(p->verticalFlip(), turn.flipVertical);
        }
    }

    // The names hold "%1" and "%", so the expected texts show that file names reach the progress
    // text literally. Each picture moves the bar by a third, and the bar rests at 0 with "Progress
    // Bar".
    void progressShowsEachShareAndFileNameThenRests() {
        m_window->entries = {picture("x/a%1b.jpg", 10, 10), picture("y.jpg", 10, 10),
                             picture("z/100%.jpg", 10, 10)};
        run();
        // Three shares, 100/3, 200/3 and 100, then the resting 0.
        QCOMPARE(m_window->values.size(), 4);
        QCOMPARE(m_window->values[0], 100.0 / 3);
        QCOMPARE(m_window->values[1], 200.0 / 3);
        QCOMPARE(m_window->values[2], 100.0);
        QCOMPARE(m_window->values[3], 0.0);
        QCOMPARE(m_window->texts, (QStringList{"Processing: a%1b.jpg", "Processing: y.jpg",
                                               "Processing: 100%.jpg", "Progress Bar"}));
        // Busy is set once at the start and cleared once at the end, not once per picture.
        QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
    }

    // The first yield empties the list, so every later count is 0.
    void aListEmptiedDuringTheRunIsReportedNotDividedBy() {
        m_window->entries = {picture("a.jpg", 10, 10), picture("b.jpg", 10, 10)};
        m_window->onYield = [this] { m_window->entries.clear(); };
        run();
        // Each picture's progress line reports the empty list; reading its entry fails too.
        QCOMPARE(reports(), (QStringList{"136", "138", "136", "138"}));
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("Done."));
        QVERIFY(m_boxes->texts().first().startsWith(QStringLiteral("Division by zero\r\n")));
    }

    // A sheet per file: each sheet takes the file name without its dot, and each new sheet goes in
    // front. Item 1 is c's sheet, with a picture 30 wide, and item 3 is a's, with one 10 wide.
    void oneSheetPerFileNamesSheetsInReverseOrder() {
        m_window->option5 = false;
        m_window->entries = {picture("a.jpg", 10, 10), picture("b.jpg", 20, 10),
                             picture("c.jpg", 30, 10)};
        run();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(sheetNames(), (QStringList{"cjpg", "bjpg", "ajpg"}));
        auto sheets = runApplication()->activeWorkbook()->sheets();
        QCOMPARE(sheets->item(1)->pictures()->count(), 1);
        QCOMPARE(sheets->item(1)->pictures()->item(1)->width(), 30.0);
        QCOMPARE(sheets->item(3)->pictures()->item(1)->width(), 10.0);
    }

    // Both same.jpg files map to the sheet name samejpg. The second naming is refused once, at
    // 192, and the run goes on: three sheets remain, the first named for other.jpg and the last
    // for the first same.jpg.
    void twoFilesWithTheSameNameReportTheRefusalAndGoOn() {
        m_window->option5 = false;
        m_window->entries = {picture("one/same.jpg", 10, 10), picture("two/same.jpg", 10, 10),
                             picture("other.jpg", 10, 10)};
        run();
        QCOMPARE(reports(), QStringList{QStringLiteral("192")});
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("Done."));
        const QStringList names = sheetNames();
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.first(), QStringLiteral("otherjpg"));
        QCOMPARE(names.last(), QStringLiteral("samejpg"));
    }

    // A text file named .jpg and a missing file each fail to insert without a box. Only the
    // placement that reads the picture before reports, and the first two have none to read.
    void pictureFailuresAreSilentUntilAPlacementReadFails() {
        QFile text(m_dir->filePath(QStringLiteral("notes.jpg")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("plain text, not a picture");
        text.close();
        m_window->option3 = true;
        m_window->entries = {text.fileName(), m_dir->filePath(QStringLiteral("missing.png")),
                             picture("real.jpg", 10, 40), text.fileName()};
        run();
        // The empty sheet makes the first two placements fail; the last one only re-places
        // the selected picture where it already is.
        QCOMPARE(reports(), (QStringList{"152", "152"}));
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("Done."));
        const auto placed = boxesOn(*runApplication()->activeSheet());
        QCOMPARE(placed.size(), 1);
        // The one real picture is the only one placed, at the top.
        QCOMPARE(placed[0].top, 0.0);
    }

    // The workbook already holds logo.png. The added picture goes right below it, its top being
    // that picture's top plus its height.
    void aTargetWorkbookReceivesPicturesAfterItsOwn() {
        const QString book = m_dir->filePath(QStringLiteral("with picture.xlsx"));
        saveWorkbookWithPicture(book, QStringLiteral("logo.png"), {1, 1});
        m_window->option4 = true;
        m_window->option5 = true;
        m_window->option3 = true; // stays selected, as the layout keeps it, greyed or not
        m_window->target = book;
        m_window->entries = {picture("added.jpg", 10, 25)};
        run();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        const auto placed = boxesOn(*runApplication()->activeSheet());
        QCOMPARE(placed.size(), 2);
        QCOMPARE(placed[1].top, placed[0].top + placed[0].height);
        QCOMPARE(placed[1].height, 25.0);
    }

    // The user opened another workbook in the application while the run went on: at the end
    // the run's workbook is the active one again. Linked in, the view is seen asked for the
    // front once, after the run's box and out of the busy state.
    void theRunsWorkbookComesToTheFrontAtItsEnd_data() {
        // Pictures on the active sheet at the end: two in one sheet, one on the newest of a sheet
        // each, and the logo plus two in the opened workbook.
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("oneSheet");
        QTest::addColumn<int>("picturesShown");
        QTest::newRow("a new workbook with one sheet") << false << true << 2;
        QTest::newRow("a new workbook with a sheet per file") << false << false << 1;
        QTest::newRow("an opened workbook, after its own picture") << true << true << 3;
    }
    void theRunsWorkbookComesToTheFrontAtItsEnd() {
        QFETCH(bool, target);
        QFETCH(bool, oneSheet);
        QFETCH(int, picturesShown);
        if (target) {
            m_window->option4 = true;
            m_window->target = m_dir->filePath(QStringLiteral("album.xlsx"));
            saveWorkbookWithPicture(m_window->target, QStringLiteral("logo.png"), {1, 1});
        }
        m_window->option5 = oneSheet;
        m_window->entries = {picture("a.jpg", 8, 8), picture("b.jpg", 8, 8)};
        // Two yields a picture, then the last one after the loop.
        const int lastYield = 2 * int(m_window->entries.size()) + 1;
        int yields = 0;
        QStringList activations;
        // At the first yield, linked in only, a listener on the run's model records how many boxes
        // there were and the last busy state each time the view is asked to come to the front. The
        // last yield adds another workbook, so the run's own is no longer active.
        m_window->onYield = [&] {
            ++yields;
            if (yields == 1 && !m_real) {
                m_inProcess->newestModel()->setActivationListener([&] {
                    activations << QStringLiteral("boxes %1, busy %2")
                                       .arg(m_boxes->texts().size())
                                       .arg(m_window->busyChanges.last());
                });
            }
            if (yields == lastYield)
                runApplication()->workbooks()->add();
        };
        run();
        QCOMPARE(yields, lastYield);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(runApplication()->activeSheet()->pictures()->count(), picturesShown);
        if (!m_real)
            QCOMPARE(activations, QStringList{QStringLiteral("boxes 1, busy 0")});
    }

    // A run whose workbook could not be opened has nothing to bring to the front: no step
    // of its end reports a failure for want of one.
    void aRunWithoutAWorkbookBringsNothingToTheFront() {
        const QString book = m_dir->filePath(QStringLiteral("refused.xlsx"));
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a workbook");
        file.close();
        m_window->option4 = true;
        m_window->target = book;
        m_window->entries = {picture("a.jpg", 8, 8)};
        run();
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("Done."));
        QVERIFY(!reports().isEmpty());
        QVERIFY(!reports().contains(QStringLiteral("217")));
    }

    // The first run leaves an instance, so the second asks a yes/no question, and the queued
    // answer is no. The second run then ends before setting busy or progress, with the earlier
    // instance still the one running.
    void answeringNoToTheRunningInstanceQuestionChangesNothing() {
        m_window->entries = {picture("p.jpg", 5, 5)};
        run(); // leaves a visible instance running
        m_boxes->clear();
        m_window->values.clear();
        m_window->busyChanges.clear();
        m_boxes->queueAnswer(false);
        run();
        QCOMPARE(m_boxes->boxes().size(), 1);
        QCOMPARE(m_boxes->boxes().first().kind, platform::ScriptedMessageBoxService::Kind::YesNo);
        QVERIFY(m_window->busyChanges.isEmpty());
        QVERIFY(m_window->values.isEmpty());
        QCOMPARE(running(), 1);
    }

    // A provider of the built-in application whose program cannot run: missing, or ending at
    // once so that the instance is lost at its first call.
    std::unique_ptr<engine::builtin::BuiltinApplicationProvider> brokenProvider(bool missing) {
        auto options = engine::builtin::BuiltinApplicationProvider::Options();
        options.program = missing ? m_dir->filePath(QStringLiteral("no-such-program"))
                                  : QStringLiteral("/bin/false");
        options.folder = sheets::protocol::RuntimeFolder();
        options.limits.start = std::chrono::seconds(5);
        return std::make_unique<engine::builtin::BuiltinApplicationProvider>(options);
    }

    // Where the failure shows depends on the layout: a missing program at 126, or at 172 with a
    // sheet per file, and a program that ends at 128 or 174. The three pictures add no reports
    // after it.
    void withoutAnApplicationOnlyTheFailedStartIsReported_data() {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("option3");
        QTest::addColumn<bool>("option5");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("a missing program fails the creation, on top of each other")
            << true << false << true << QStringList{"126"};
        QTest::newRow("a missing program fails the creation, below each other")
            << true << true << true << QStringList{"126"};
        QTest::newRow("a missing program fails the creation, a sheet per file")
            << true << false << false << QStringList{"172"};
        QTest::newRow("a program that ends at once fails the first call, below each other")
            << false << true << true << QStringList{"128"};
        QTest::newRow("a program that ends at once fails the first call, a sheet per file")
            << false << false << false << QStringList{"174"};
    }
    void withoutAnApplicationOnlyTheFailedStartIsReported() {
        QFETCH(bool, missing);
        QFETCH(bool, option3);
        QFETCH(bool, option5);
        QFETCH(QStringList, lines);
        auto provider = brokenProvider(missing);
        m_window->option3 = option3;
        m_window->option5 = option5;
        m_window->entries = {picture("a.jpg", 10, 10), picture("b.jpg", 10, 10),
                             picture("c.jpg", 10, 10)};
        engine::insertPictures(*m_window, *provider, *m_boxes);
        QCOMPARE(reports(), lines);
        // One box only: the failed start, with no "Done." after it. The window still ends at rest.
        QCOMPARE(m_boxes->boxes().size(), 1);
        QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
        QCOMPARE(m_window->texts.last(), QStringLiteral("Progress Bar"));
    }

    // The first report is the failed opening itself. The sheet-per-file layout goes by other lines
    // (168 and 170 rather than 122 and 124), and only the below-each-other layout adds the two
    // placement lines for each picture.
    void aRefusedWorkbookNamesItInEveryFollowingReport_data() {
        QTest::addColumn<bool>("option3");
        QTest::addColumn<bool>("option5");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("on top of each other: the opening, alerts, then showing per picture")
            << false << true << QStringList{"122", "124", "162", "162"};
        QTest::newRow("below each other: each placement step too")
            << true << true << QStringList{"122", "124", "148", "150", "162", "148", "150", "162"};
        QTest::newRow("a sheet per file: naming and adding sheets, then showing")
            << false << false << QStringList{"168", "170", "192", "196", "192", "208"};
    }
    void aRefusedWorkbookNamesItInEveryFollowingReport() {
        QFETCH(bool, option3);
        QFETCH(bool, option5);
        QFETCH(QStringList, lines);
        const QString book = m_dir->filePath(QStringLiteral("notes.xlsx"));
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text, not a workbook");
        file.close();
        m_window->option4 = true;
        m_window->target = book;
        m_window->option3 = option3;
        m_window->option5 = option5;
        m_window->entries = {picture("a.jpg", 10, 10), picture("b.jpg", 10, 10)};
        run();
        QCOMPARE(reports(), lines);
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("Done."));
        QStringList descriptions;
        for (const auto& b : m_boxes->boxes()) {
            if (b.caption == QLatin1String("Application Error"))
                descriptions << b.text.section(QStringLiteral("\r\n"), 0, 0);
        }
        // The opening's own reason. Every later report must say no workbook is open and repeat
        // this reason with the path.
        const QString reason = descriptions.takeFirst();
        QVERIFY(!reason.isEmpty());
        const QString followUp = QStringLiteral("No workbook is open. The workbook \"%1\" could "
                                                "not be opened: %2")
                                     .arg(book, reason);
        for (const QString& text : std::as_const(descriptions))
            QCOMPARE(text, followUp);
    }

    // The line of the one report follows the step that first touches the killed application in
    // each layout: placing, showing the application, or naming the sheet.
    void anApplicationKilledDuringTheRunIsReportedOnceAndEndsIt_data() {
        QTest::addColumn<bool>("option3");
        QTest::addColumn<bool>("option5");
        QTest::addColumn<QString>("line");
        QTest::newRow("below each other: the placement finds it gone")
            << true << true << QStringLiteral("148");
        QTest::newRow("on top of each other: showing the application finds it gone")
            << false << true << QStringLiteral("162");
        QTest::newRow("a sheet per file: naming the sheet finds it gone")
            << false << false << QStringLiteral("192");
    }
    void anApplicationKilledDuringTheRunIsReportedOnceAndEndsIt() {
        if (!m_real)
            QSKIP("the application linked in cannot end");
        QFETCH(bool, option3);
        QFETCH(bool, option5);
        QFETCH(QString, line);
        m_window->option3 = option3;
        m_window->option5 = option5;
        for (int k = 0; k < 6; ++k)
            m_window->entries << picture(QStringLiteral("p%1.jpg").arg(k), 10, 10);
        int yields = 0;
        pid_t killed = -1;
        // Kills the attached instance with SIGKILL and waits until it is gone, so the run's next
        // call meets a dead application.
        m_window->onYield = [&] {
            // The third picture's first yield: two pictures are in, and shown.
            if (++yields != 5)
                return;
            auto instance = m_processes->provider().attachInstance();
            killed = instance.channel->processId();
            m_processes->adopt(killed);
            ::kill(killed, SIGKILL);
            QVERIFY(testing::waitUntilGone(killed));
        };
        run();
        QVERIFY(killed > 0);
        QCOMPARE(reports(), QStringList{line});
        QCOMPARE(m_boxes->boxes().size(), 1);
        QVERIFY(m_boxes->texts().first().startsWith(
            QStringLiteral("The spreadsheet application is no longer running.\r\n")));
        // Ended as if stopped: no picture after the third was tried, and the window is at rest.
        QCOMPARE(m_window->texts.last(), QStringLiteral("Progress Bar"));
        // Four texts: "Processing" for pictures one to three, then "Progress Bar". Pictures four
        // to six never started.
        QCOMPARE(m_window->texts.size(), 4);
        QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
    }

    // Each check shows one box and ends the run. Blank and whitespace-only targets count as
    // forgotten. The target is checked before the list, and only when the target option is on: the
    // last row's missing path is ignored.
    void checksEndTheRunBeforeAnythingChanges_data() {
        QTest::addColumn<bool>("option4");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withEntries");
        QTest::addColumn<QString>("message");
        QTest::newRow("an empty target is forgotten")
            << true << "   " << true << "You forgot to select output file to insert images.";
        QTest::newRow("a target that is no file is not found")
            << true << "/no/such/book.xlsx" << true << "Output file to insert images not found.";
        QTest::newRow("the target check comes before the list check")
            << true << "" << false << "You forgot to select output file to insert images.";
        QTest::newRow("an empty list")
            << false << "/no/such/book.xlsx" << false << "No files added.";
    }
    void checksEndTheRunBeforeAnythingChanges() {
        QFETCH(bool, option4);
        QFETCH(QString, target);
        QFETCH(bool, withEntries);
        QFETCH(QString, message);
        m_window->option4 = option4;
        m_window->target = target;
        if (withEntries)
            m_window->entries = {picture("p.jpg", 5, 5)};
        run();
        QCOMPARE(m_boxes->texts(), QStringList{message});
        QCOMPARE(m_boxes->boxes().first().caption, QStringLiteral("Tamblor"));
        QVERIFY(m_window->busyChanges.isEmpty());
        // No instance was started, so the checks run before the application is created.
        QCOMPARE(running(), 0);
    }

    void aFolderOrHiddenFileIsNoTarget() {
        // A folder and a file whose name starts with a dot are no target. A plain picture file is.
        QVERIFY(!engine::ordinaryFileExists(m_dir->path()));
        const QString hidden = picture(".hidden.jpg", 1, 1);
        QVERIFY(!engine::ordinaryFileExists(hidden));
        QVERIFY(engine::ordinaryFileExists(picture("shown.jpg", 1, 1)));
    }

    // Stop is pressed while the run yields: at the first or second yield of picture `stopAt`.
    void aStoppedRunKeepsThePicturesBeforeTheStop_data() {
        // Picture k yields at 2k − 1 and 2k, so a stop at either yield of picture k keeps k
        // pictures. Yield 2n + 1 comes after the loop, when all n are in. A linked-in run uses
        // 2000 entries and one through processes uses 40.
        QTest::addColumn<bool>("oneSheet");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("stopYield");
        QTest::addColumn<int>("inserted");
        const int many = m_real ? 40 : 2000;
        QTest::newRow("one sheet: a stop before a picture's insert keeps it and those before")
            << true << many << (m_real ? 2 * 17 - 1 : 2 * 700 - 1) << (m_real ? 17 : 700);
        QTest::newRow("one sheet: a stop just before the insert of picture 3 keeps 3")
            << true << many << 2 * 3 << 3;
        QTest::newRow("one sheet: a stop at the first picture keeps it") << true << many << 1 << 1;
        QTest::newRow("a sheet each: a stop at picture 2 keeps two sheets, no empty third")
            << false << 5 << 2 * 2 << 2;
        // The yield after the last insert: a stop pressed while it went in.
        QTest::newRow("one sheet: a stop during the last picture's insert says stopped, all in")
            << true << 5 << 2 * 5 + 1 << 5;
        QTest::newRow("a sheet each: a stop during the last picture's insert says stopped, all in")
            << false << 3 << 2 * 3 + 1 << 3;
    }
    void aStoppedRunKeepsThePicturesBeforeTheStop() {
        QFETCH(bool, oneSheet);
        QFETCH(int, entries);
        QFETCH(int, stopYield);
        QFETCH(int, inserted);
        m_window->option5 = oneSheet;
        const QString one = picture("p.jpg", 4, 4);
        for (int k = 1; k <= entries; ++k)
            m_window->entries << (oneSheet ? one : picture(QStringLiteral("s%1.jpg").arg(k), 4, 4));
        platform::StopRequest stop;
        int yields = 0;
        m_window->onYield = [&] {
            if (++yields == stopYield)
                stop.request();
        };
        engine::insertPictures(*m_window, *m_provider, *m_boxes, stop);

        // The single box is the stopped-run text for the pictures kept out of all entries, even
        // when every picture went in.
        QCOMPARE(m_boxes->texts(), QStringList{engine::stoppedRunText(inserted, entries)});
        QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
        QCOMPARE(m_window->texts.last(), QStringLiteral("Progress Bar"));
        QCOMPARE(m_window->values.last(), 0.0);
        // Nothing after the stop: the progress never showed the next picture.
        QCOMPARE(m_window->texts.count(QStringLiteral("Processing: p.jpg")) +
                     m_window->texts.filter(QStringLiteral("Processing: s")).size(),
                 inserted);
        auto app = runApplication();
        QVERIFY(app);
        auto sheets = app->activeWorkbook()->sheets();
        int pictures = 0;
        for (int i = 1; i <= sheets->count(); ++i)
            pictures += sheets->item(i)->pictures()->count();
        QCOMPARE(pictures, inserted);
        // With a sheet each, only the sheets for kept pictures exist: none is added for the
        // picture stopped before.
        QCOMPARE(sheets->count(), oneSheet ? 1 : inserted);
    }

    void withoutAStopTheRunSaysDone() {
        m_window->entries = {picture("a.jpg", 4, 4), picture("b.jpg", 4, 4)};
        // A stop that is never requested ends as an ordinary run, with "Done." and both pictures
        // placed.
        const platform::StopRequest stop;
        engine::insertPictures(*m_window, *m_provider, *m_boxes, stop);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(runApplication()->activeSheet()->pictures()->count(), 2);
    }

    // Sheet names lose their dots and brackets, and are cut to their first thirty characters.
    void sheetNamesComeFromFileNames_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("dots go") << "my.photo.jpg"
                                 << "myphotojpg";
        QTest::newRow("brackets go") << "[old] scan.png"
                                     << "old scanpng";
        QTest::newRow("forty characters keep thirty")
            << QString(40, QLatin1Char('x')) << QString(30, QLatin1Char('x'));
    }
    void sheetNamesComeFromFileNames() {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QCOMPARE(engine::sheetNameForFile(file), sheet);
    }
};

// The subclasses fix the way the tests run, and each has a class name of its own, so a failure
// report says which way failed.
class TestInsertRunLinkedIn final : public TestInsertRun {
    Q_OBJECT
public:
    TestInsertRunLinkedIn() : TestInsertRun(false) {}
};

class TestInsertRunThroughProcesses final : public TestInsertRun {
    Q_OBJECT
public:
    TestInsertRunThroughProcesses() : TestInsertRun(true) {}
};

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TestInsertRunLinkedIn linkedIn;
    TestInsertRunThroughProcesses throughProcesses;
    // | rather than || so that both classes always run. The exit code is nonzero if either one had
    // a failure.
    return QTest::qExec(&linkedIn, argc, argv) | QTest::qExec(&throughProcesses, argc, argv);
}
#include "tst_insertrun.moc"
