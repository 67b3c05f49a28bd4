/*
 * Exercises the main window class on scripted message-box, dialog, desktop, random and
 * notification services, an in-memory settings store and an in-process spreadsheet provider that
 * keeps workbooks through an xlsx storage. init rebuilds all of these for each case, so no queued
 * answer, stored setting or spreadsheet model carries over from one case to the next. Each case
 * builds its window through makeForm, which passes the in-process provider or an
 * always-unavailable one, depending on m_spreadsheetInstalled. Most cases call Form_Load before
 * anything else, because that is where settings, samples, the pointer file, the skin and the
 * provider are read. Results are then read back from the services: box texts, stored keys, opened
 * URLs and the provider's newest model.
 */
#include "app/CaptionProgressBar.h"
#include "app/Form1.h"
#include "app/Mnemonics.h"
#include "app/StartUp.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/provider/UnavailableProvider.h"
#include "engine/run/InsertRun.h"
#include "picturelist/PictureListView.h"
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/ScriptedNotificationService.h"
#include "platform/ScriptedRandomSource.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/engine/run/MatchWorkbook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

using namespace tamblor;
using platform::SettingKey;

// QtTest runs each private slot as a case and calls init before it; the objects below are owned
// here and handed by reference into every window, so they must outlive it.
class TestForm1 : public QObject {
    Q_OBJECT
private:
    // Serves as the program folder: samples, the pointer file and the skin are written under it,
    // and the window is given its path.
    std::unique_ptr<QTemporaryDir> m_programFolder;
    // Records each box the window shows and answers its questions from a queue; most cases assert
    // on its texts.
    std::unique_ptr<platform::ScriptedMessageBoxService> m_boxes;
    std::unique_ptr<platform::ScriptedDialogService> m_dialogs;
    std::unique_ptr<platform::ScriptedDesktopService> m_desktop;
    std::unique_ptr<platform::ScriptedRandomSource> m_random;
    // Receives every setting the window writes; writes() keeps them in order, which snapshotWrites
    // counts, and refuseWrites makes each write fail.
    std::unique_ptr<platform::MemorySettingsStore> m_settings;
    // The provider takes this storage by reference, so it is declared before the provider and
    // therefore destroyed after it.
    std::unique_ptr<sheets::XlsxStorage> m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_spreadsheets;
    // A machine where LibreOffice Calc was chosen but cannot be had.
    engine::UnavailableProvider m_missing{QStringLiteral("no application"),
                                          engine::SpreadsheetProduct::LibreOfficeCalc};
    // Picks the provider makeForm passes; a case sets it to false before makeForm to get the
    // unavailable one.
    bool m_spreadsheetInstalled = true;
    // Counts calls of the ending callback each window is given; closing the window or lacking an
    // application increments it.
    int m_endings = 0;

    std::unique_ptr<app::Form1> makeForm() {
        // The cast gives both branches of the conditional the common base type, so either provider
        // binds to the same reference.
        engine::ApplicationProvider& provider =
            m_spreadsheetInstalled ? static_cast<engine::ApplicationProvider&>(*m_spreadsheets)
                                   : m_missing;
        // The services hold references, so every scripted object must live longer than the form;
        // the lambda captures this for the same reason.
        return std::make_unique<app::Form1>(
            app::Form1Services{*m_boxes, *m_dialogs, *m_desktop, *m_random, *m_settings,
                               m_programFolder->path(), provider, [this] { ++m_endings; }});
    }
    // Counts only writes of the Snapshot key, across every write made since init.
    int snapshotWrites() {
        int n = 0;
        for (const auto& w : m_settings->writes())
            n += w.first == SettingKey::Snapshot ? 1 : 0;
        return n;
    }
    // Reads with a marker default, so a key that was never written shows as <missing> rather than
    // as an empty value.
    QString stored(SettingKey key) { return m_settings->read(key, QStringLiteral("<missing>")); }
    // Encodes the six options as '1' or '0' in Option1 to Option6 order; for example, 010010 means
    // Option2 and Option5 are checked.
    static QString selection(app::Form1& f) {
        QString s;
        QRadioButton* all[] = {f.Option1, f.Option2, f.Option3, f.Option4, f.Option5, f.Option6};
        for (auto* o : all)
            s += o->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Creates any subfolder in the name first, such as Samples for Samples/b.png. A QVERIFY
    // failure returns from this helper only: it is recorded, but the calling case goes on.
    void writeProgramFile(const QString& name, const QByteArray& bytes) {
        QDir(m_programFolder->path()).mkpath(QFileInfo(name).path());
        QFile f(m_programFolder->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    // Fresh objects for every case; the storage is made before the provider that refers to it.
    void init() {
        m_programFolder = std::make_unique<QTemporaryDir>();
        m_boxes = std::make_unique<platform::ScriptedMessageBoxService>();
        m_dialogs = std::make_unique<platform::ScriptedDialogService>();
        m_desktop = std::make_unique<platform::ScriptedDesktopService>();
        m_random = std::make_unique<platform::ScriptedRandomSource>();
        m_settings = std::make_unique<platform::MemorySettingsStore>();
        m_storage = std::make_unique<sheets::XlsxStorage>();
        m_spreadsheets =
            std::make_unique<engine::inprocess::InProcessApplicationProvider>(*m_storage);
        m_spreadsheetInstalled = true;
        m_endings = 0;
    }

    void theWindowHasItsControlsAndLayout() {
        auto form = makeForm();
        QCOMPARE(app::shownText(form->PushButton4->text()),
                 QStringLiteral("Add All Image File(s) In Folder"));
        QCOMPARE(app::shownText(form->Option4->text()),
                 QStringLiteral("Insert images into this file:"));
        // Pixel geometry at the first size; the resize case below starts from this same rectangle.
        QCOMPARE(form->ListView1->geometry(), QRect(8, 42, 456, 169));
        QCOMPARE(form->Text1->geometry(), QRect(192, 87, 249, 23));
        QCOMPARE(form->PushButton2->font().family(), QStringLiteral("Arial"));
        // The desktop palette's window colour, no colour of its own.
        for (QWidget* w :
             std::initializer_list<QWidget*>{form.get(), form->Frame1, form->Option1}) {
            // QApplication::palette(w) is the palette the application gives that widget's class,
            // so equality means the widget has set no palette of its own.
            QCOMPARE(w->palette(), QApplication::palette(w));
        }
        QCOMPARE(form->ProgressBar1->text(), QStringLiteral("Progress Bar"));
        QVERIFY(form->ListView1->toolTip().startsWith(QStringLiteral("Drag and drop files here.")));
        QVERIFY(form->ListView1->toolTip().contains(QStringLiteral("press Delete to remove it")));
    }

    void anEmptyStoreStartsWithTheLayoutChoicesAndSavesThem() {
        auto form = makeForm();
        form->Form_Load();
        // With nothing stored, Option2 and Option5 start checked.
        QCOMPARE(selection(*form), QStringLiteral("010010"));
        // The browse button stays disabled until Option4 is chosen; compare the restore row that
        // stores Option4=True.
        QVERIFY(!form->PushButton3->isEnabled());
        QCOMPARE(form->Text1->text(), QString());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tamblor"));
        QCOMPARE(m_boxes->applicationTitle(), QStringLiteral("Tamblor"));
        QCOMPARE(form->ListView1->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Image File(s)"));
        QCOMPARE(form->ListView1->header()->sectionSize(0), 433);
        QCOMPARE(stored(SettingKey::Option2), QStringLiteral("True"));
        QCOMPARE(stored(SettingKey::Option4), QStringLiteral("False"));
        QCOMPARE(stored(SettingKey::Option5), QStringLiteral("True"));
        QCOMPARE(stored(SettingKey::Option6), QStringLiteral("False"));
        // An empty target path is not written to the store at all.
        QVERIFY(!m_settings->contains(SettingKey::Text1));
        QCOMPARE(snapshotWrites(), 2); // no samples recorded: tried once more
        QVERIFY(m_boxes->boxes().isEmpty());
        QCOMPARE(m_endings, 0);
    }

    // Each row stores some keys, then states the selection, whether Option1 is enabled and whether
    // the browse button is enabled after Form_Load.
    void storedChoicesAreRestored_data() {
        QTest::addColumn<QStringList>("keys"); // key=value pairs
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("placementsEnabled");
        QTest::addColumn<bool>("browseEnabled");
        QTest::newRow("separate sheets grey the placements with their own values")
            << QStringList{"Option5=False", "Option6=True", "Option1=True", "Option2=False"}
            << "100001" << false << false;
        QTest::newRow("a target file enables the browse button")
            << QStringList{"Option4=True", "Option2=False", "Text1=/w/book.xlsx"} << "000110"
            << true << true;
        // With Option2 stored as False and no other placement key, nothing in the first group is
        // checked, while Option5's default stays.
        QTest::newRow("a cleared default with no other key leaves no placement selected")
            << QStringList{"Option2=False"} << "000010" << true << false;
        // Shows that -1 reads as true and 0 as false.
        QTest::newRow("numbers count as booleans")
            << QStringList{"Option3=-1", "Option2=0"} << "001010" << true << false;
    }
    void storedChoicesAreRestored() {
        QFETCH(QStringList, keys);
        QFETCH(QString, selection);
        QFETCH(bool, placementsEnabled);
        QFETCH(bool, browseEnabled);
        const QMap<QString, SettingKey> names{
            {"Option1", SettingKey::Option1}, {"Option2", SettingKey::Option2},
            {"Option3", SettingKey::Option3}, {"Option4", SettingKey::Option4},
            {"Option5", SettingKey::Option5}, {"Option6", SettingKey::Option6},
            {"Text1", SettingKey::Text1}};
        // names.value would give a default-constructed key for an unknown name; every pair in the
        // rows uses a listed name.
        for (const QString& pair : keys)
            m_settings->set(names.value(pair.section('=', 0, 0)), pair.section('=', 1));
        auto form = makeForm();
        form->Form_Load();
        // Qualified because the QFETCH local named selection hides the static helper.
        QCOMPARE(TestForm1::selection(*form), selection);
        QCOMPARE(form->Option1->isEnabled(), placementsEnabled);
        QCOMPARE(form->PushButton3->isEnabled(), browseEnabled);
        QCOMPARE(form->Text1->text(), m_settings->read(SettingKey::Text1));
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    // The key is carried as an int and cast back to SettingKey when used.
    void aStoredOptionThatIsNoBooleanIsReportedAndStartUpGoesOn_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("one sheet: nothing rewrites its frame, the value stays")
            << int(SettingKey::Option5) << 132 << "maybe";
        QTest::newRow("to the right: restoring the default placement rewrites the frame")
            << int(SettingKey::Option1) << 136 << "False";
    }
    void aStoredOptionThatIsNoBooleanIsReportedAndStartUpGoesOn() {
        QFETCH(int, key);
        QFETCH(int, line);
        QFETCH(QString, storedAfter);
        // maybe cannot be read as a boolean, so the restore of that option fails and is reported.
        m_settings->set(SettingKey(key), QStringLiteral("maybe"));
        m_settings->set(SettingKey::Text1, QStringLiteral("/w/t.xlsx"));
        auto form = makeForm();
        form->Form_Load();
        QCOMPARE(m_boxes->boxes().size(), 1);
        const auto& box = m_boxes->boxes().first();
        QCOMPARE(box.caption, QStringLiteral("Application Error"));
        QVERIFY(box.text.startsWith(QStringLiteral("Type mismatch")));
        // The report names Form_Load and the line where the failing option was read, closed by
        // \r\r.
        QVERIFY(
            box.text.contains(QStringLiteral("\r\nin Tamblor2021/08/31.Form1.Form_Load at line ") +
                              QString::number(line) + QStringLiteral("\r\r")));
        // The option keeps its layout value and start-up carries on to the end.
        QCOMPARE(selection(*form), QStringLiteral("010010"));
        QCOMPARE(form->Text1->text(), QStringLiteral("/w/t.xlsx"));
        QCOMPARE(stored(SettingKey(key)), storedAfter);
    }

    // With every write refused, each refused write is reported, yet the window still shows the
    // default selection.
    void aRefusedSettingsWriteIsReportedWithItsRestoreLine() {
        m_settings->refuseWrites(true);
        auto form = makeForm();
        form->Form_Load();
        // The sample record (108, 124) and each option group's restore are refused.
        const QString reports = m_boxes->texts().join(QLatin1Char('|'));
        QVERIFY(reports.contains(QStringLiteral("at line 108\r")));
        QVERIFY(reports.contains(QStringLiteral("at line 132\r")));
        QVERIFY(reports.contains(QStringLiteral("at line 138\r")));
        QCOMPARE(selection(*form), QStringLiteral("010010"));
    }

    // With two samples present, the snapshot is written once (an empty folder gives two writes, as
    // above). The button lists the samples sorted by name, a.jpg before b.png, under the program
    // folder's Samples path.
    void theSamplesAreRecordedOnceAndLoadedByTheirButton() {
        writeProgramFile(QStringLiteral("Samples/b.png"), "x");
        writeProgramFile(QStringLiteral("Samples/a.jpg"), "x");
        auto form = makeForm();
        form->Form_Load();
        QCOMPARE(snapshotWrites(), 1);
        // Answers no to the question the button raises, so only the list is filled.
        m_boxes->queueAnswer(false);
        QTest::mouseClick(form->PushButton9, Qt::LeftButton);
        const QString samples = m_programFolder->path() + QStringLiteral("/Samples/");
        QCOMPARE(form->ListView1->list().texts(), (QStringList{samples + QStringLiteral("a.jpg"),
                                                               samples + QStringLiteral("b.png")}));
    }

    void noSpreadsheetApplicationEndsTheProgram() {
        m_spreadsheetInstalled = false;
        auto form = makeForm();
        // Form_Load checks the provider; the unavailable one makes it call the ending callback
        // once and show a single box captioned with the program's title.
        form->Form_Load();
        QCOMPARE(m_endings, 1);
        QCOMPARE(m_boxes->boxes().size(), 1);
        QVERIFY(m_boxes->boxes().first().text.startsWith(
            QStringLiteral("Error 842001. A normal instance of LibreOffice Calc could not be "
                           "created.\r\n\r\n1. ")));
        QCOMPARE(m_boxes->boxes().first().caption, QStringLiteral("Tamblor"));
    }

    void closingTheWindowEndsTheProgram() {
        auto form = makeForm();
        form->Form_Load();
        form->show();
        // Closing the window, not destroying it, is what calls the ending callback.
        form->close();
        QCOMPARE(m_endings, 1);
    }

    void theHandPointerIsLoadedFromTheProgramFolder() {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image is saved as an icon and then patched into a cursor file.
        image.save(&buffer, "ico");
        // In this file format, the word at offset 2 is the type: 1 for an icon, 2 for a cursor.
        // Offsets 10 and 12 hold the first entry's planes and bit count in an icon, and its hot
        // spot x and y in a cursor, so the hot spot reads as (4, 0).
        bytes[2] = 2;
        bytes[10] = 4;
        bytes[12] = 0; // the icon writer put its bit count where a cursor keeps the hot spot
        writeProgramFile(QStringLiteral("HAND-M.CUR"), bytes);
        auto form = makeForm();
        form->Form_Load();
        QVERIFY(form->customPointer().has_value());
        QCOMPARE(form->customPointer()->hotSpot(), QPoint(4, 0));
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    void anUnreadablePointerFileIsReportedOnItsLoadLine() {
        // Bytes that cannot be read as a cursor leave no custom pointer and give exactly one
        // report, naming the load line.
        writeProgramFile(QStringLiteral("HAND-M.CUR"), "garbage");
        auto form = makeForm();
        form->Form_Load();
        QVERIFY(!form->customPointer().has_value());
        QCOMPARE(m_boxes->boxes().size(), 1);
        QVERIFY(m_boxes->boxes().first().text.contains(QStringLiteral("at line 106\r")));
    }

    void theSkinFileStylesTheWindowAndItsAbsenceChangesNothing() {
        auto plain = makeForm();
        plain->Form_Load();
        // Without a skin file, the window keeps the application palette and an empty style sheet.
        QCOMPARE(plain->palette(), QApplication::palette(plain.get()));
        QVERIFY(plain->styleSheet().isEmpty());

        // The file at x/o.cjs under the program folder becomes the window's style sheet word for
        // word.
        writeProgramFile(QStringLiteral("x/o.cjs"), "QPushButton { color: rgb(1, 2, 3); }");
        auto skinned = makeForm();
        skinned->Form_Load();
        QCOMPARE(skinned->styleSheet(), QStringLiteral("QPushButton { color: rgb(1, 2, 3); }"));
        // With a skin loaded, Option1's window colour is set to match its button colour.
        QCOMPARE(skinned->Option1->palette().color(QPalette::Window),
                 skinned->Option1->palette().color(QPalette::Button));
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    // The build's home page opens through the desktop on seven; a build without one opens nothing.
    void theHomePageChanceUsesTheBuildsPage() {
        // Queued value for the home-page chance drawn during Form_Load.
        m_random->queue(0.065);
        auto form = makeForm();
        form->Form_Load();
        const QString page = app::homePage();
        // A build with an empty home page must open no URL at all, whatever the random value.
        QCOMPARE(m_desktop->openedUrls(), page.isEmpty() ? QStringList() : QStringList{page});
    }

    // The run reads the picture options from the settings store as it starts: smaller pictures
    // switched on since the window opened count for the next run.
    void aRunTakesSmallerPicturesFromTheSettingsAtItsStart_data() {
        QTest::addColumn<bool>("smaller");
        QTest::newRow("smaller pictures on") << true;
        QTest::newRow("smaller pictures off, as by default") << false;
    }
    void aRunTakesSmallerPicturesFromTheSettingsAtItsStart() {
        QFETCH(bool, smaller);
        auto form = makeForm();
        form->Form_Load();
        // A varying pixel pattern keeps the JPEG large, so that a shrunken copy is clearly smaller
        // than the file.
        QImage image(1200, 800, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x + y) % 256));
        }
        const QString path = m_programFolder->filePath(QStringLiteral("photo.jpg"));
        QVERIFY(image.save(path, "JPEG", 95));
        form->ListView1->list().append(QStringList{path});
        pictureoptions::PictureOptions options;
        options.shrink = {smaller, 400, 80};
        // Written after Form_Load and before the click, so the run can only have picked the
        // options up as it started.
        pictureoptions::writePictureOptions(*m_settings, options);
        QTest::mouseClick(form->PushButton2, Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        const auto pictures =
            m_spreadsheets->newestModel()->activeWorkbook()->activeSheet()->pictures();
        QCOMPARE(pictures.size(), 1);
        const auto& picture = pictures.front();
        QCOMPARE(picture->description(), QStringLiteral("photo.jpg"));
        QCOMPARE(picture->width(), 900.0); // 1200 pixels at 96 per inch, either way
        QCOMPARE(picture->height(), 600.0);
        const qint64 original = QFileInfo(path).size();
        // When shrinking, the stored image must be under half the file's size; otherwise its size
        // equals the file's.
        if (smaller)
            QVERIFY(picture->image()->size() < original / 2);
        else
            QCOMPARE(picture->image()->size(), original);
    }

    // Matching on in the options: a run into a workbook puts each picture beside its name and
    // ends with the report; a run into a new workbook stays the plain run.
    void aRunMatchesToNamesWhenTheOptionsSaySo_data() {
        QTest::addColumn<bool>("matching");
        QTest::addColumn<bool>("intoWorkbook");
        QTest::addColumn<QString>("box");
        QTest::newRow("matching on, into a workbook")
            << true << true << QString::fromLatin1(matchworkbook::kReport);
        QTest::newRow("matching off, into a workbook") << false << true << "Done.";
        QTest::newRow("matching on, into a new workbook") << true << false << "Done.";
    }
    void aRunMatchesToNamesWhenTheOptionsSaySo() {
        QFETCH(bool, matching);
        QFETCH(bool, intoWorkbook);
        QFETCH(QString, box);
        auto form = makeForm();
        form->Form_Load();
        const QString book = m_programFolder->filePath(QStringLiteral("stock.xlsx"));
        // The workbook holds the names that the pictures from matchworkbook::pictures are matched
        // to.
        matchworkbook::write(book);
        form->ListView1->list().append(matchworkbook::pictures(m_programFolder->path()));
        form->Text1->setText(book);
        (intoWorkbook ? form->Option4 : form->Option2)->setChecked(true);
        pictureoptions::PictureOptions options;
        options.match.enabled = matching;
        pictureoptions::writePictureOptions(*m_settings, options);
        QTest::mouseClick(form->PushButton2, Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), QStringList{box});
        const auto sheet = m_spreadsheets->newestModel()->activeWorkbook()->activeSheet();
        // Beside its name, SKU-1's picture (60 by 40 points) starts at B2.
        const auto pictures = sheet->pictures();
        // Column 1 and row 1 are counted from zero, so they are column B and row 2.
        const bool besideItsName =
            std::any_of(pictures.begin(), pictures.end(), [&](const auto& picture) {
                return picture->description() == QStringLiteral("SKU-1.jpg") &&
                       picture->left() == sheet->columnLeft(1) &&
                       picture->top() == sheet->rowTop(1);
            });
        // Only the row with matching on and a target workbook places SKU-1 beside its name.
        QCOMPARE(besideItsName, matching && intoWorkbook);
    }

    void aRunFromTheWindowShowsProgressAndRestsAfterwards() {
        auto form = makeForm();
        form->Form_Load();
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The % in the name checks that the caption shows it as written, for example Processing:
        // 100% sure.png.
        const QString path = m_programFolder->filePath(QStringLiteral("100% sure.png"));
        QVERIFY(image.save(path));
        form->ListView1->list().append(QStringList{path, path});
        QStringList captions;
        QList<int> pointers;
        // The run yields to the window twice per picture; look at what it shows meanwhile.
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            captions << form->ProgressBar1->text();
            pointers << form->property("mousePointer").toInt();
        });
        // A zero-interval timer fires each time the event loop runs, that is whenever the run
        // yields; mouseClick returns only when the run has ended.
        probe.start(0);
        QTest::mouseClick(form->PushButton2, Qt::LeftButton);
        probe.stop();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        QVERIFY(captions.contains(QStringLiteral("Processing: 100% sure.png")));
        // At least one tick saw the mousePointer property at 11; after the run, windowPointer is
        // back to 0.
        QVERIFY(pointers.contains(11));
        QCOMPARE(form->ProgressBar1->text(), QStringLiteral("Progress Bar"));
        QCOMPARE(form->ProgressBar1->value(), 0);
        QCOMPARE(int(form->pointer().windowPointer()), 0);
        // The run leaves one application instance running.
        QCOMPARE(m_spreadsheets->runningCount(), 1);
    }

    void aRunStopsAfterItsCurrentPicture_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Stop pressed on the run's button") << false;
        QTest::newRow("Escape pressed in the window") << true;
    }
    void aRunStopsAfterItsCurrentPicture() {
        QFETCH(bool, byEscape);
        auto form = makeForm();
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = m_programFolder->filePath(QStringLiteral("p.png"));
        QVERIFY(image.save(path));
        // Two thousand pictures make the run long enough for the probe to stop it partway through.
        const int total = 2000;
        form->ListView1->list().append(QStringList(total, path));
        QStringList buttonTexts;
        int shownWhenStopped = -1;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            buttonTexts << form->PushButton2->text();
            // progressValue is a percentage; scaled back to pictures, 35 percent of 2000 is 700.
            const int shown = qRound(form->progressValue() * total / 100.0);
            // Stops once, on the first tick that shows 700 or more; later ticks only record the
            // button text.
            if (shownWhenStopped >= 0 || shown < 700)
                return;
            shownWhenStopped = shown;
            if (byEscape)
                QTest::keyClick(form.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(form->PushButton2, Qt::LeftButton);
        });
        probe.start(0);
        QTest::mouseClick(form->PushButton2, Qt::LeftButton);
        probe.stop();

        QVERIFY(shownWhenStopped >= 700);
        // While the run goes, its start button reads &Stop.
        QVERIFY(buttonTexts.contains(QStringLiteral("&Stop")));
        const int inserted =
            m_spreadsheets->attach()->activeWorkbook()->activeSheet()->pictures()->count();
        // The stop message is built from the number actually inserted and the total listed.
        QCOMPARE(m_boxes->texts(), QStringList{engine::stoppedRunText(inserted, total)});
        // The picture on show when stop was pressed may still go in; none after it.
        QVERIFY(inserted == shownWhenStopped || inserted == shownWhenStopped + 1);
        QCOMPARE(app::shownText(form->PushButton2->text()),
                 QStringLiteral("Start Inserting Images"));
        QCOMPARE(form->ProgressBar1->text(), QStringLiteral("Progress Bar"));
        QCOMPARE(int(form->pointer().windowPointer()), 0);
        QCOMPARE(m_spreadsheets->runningCount(), 1);
        // Stopping keeps all 2000 entries in the list.
        QCOMPARE(form->ListView1->list().count(), total);
    }

    // Every button and option has a letter of its own, and Alt with it presses that control.
    void altWithEachMnemonicPressesItsControl() {
        auto form = makeForm();
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const auto controls = form->findChildren<QAbstractButton*>();
        // Sixteen buttons and options in all, each of which must carry a mnemonic.
        QCOMPARE(controls.size(), 16);
        QMap<QChar, QAbstractButton*> letters;
        for (QAbstractButton* c : controls) {
            const QChar letter = app::mnemonicOf(c->text());
            QVERIFY2(!letter.isNull(), qPrintable(c->text()));
            // letters.value(letter, c) falls back to c only when the letter is absent; here it is
            // present, so the clash names the earlier control.
            QVERIFY2(!letters.contains(letter), qPrintable(c->text() + QStringLiteral(" and ") +
                                                           letters.value(letter, c)->text()));
            letters.insert(letter, c);
        }
        // In an order that leaves each control enabled when its turn comes: "..." answers once
        // "into this file" is chosen, and the placements go grey with a sheet for each file.
        // "Picture Options..." opens a modal window, so its letter is only checked to be its own.
        QCOMPARE(letters.value(QLatin1Char('n')), form->PictureOptionsButton);
        // Fifteen letters; together with n they cover every mnemonic, which the next line checks
        // as 15 + 1 == 16.
        const QString order = QStringLiteral("hudafcxsotrbi.p");
        QCOMPARE(order.size() + 1, letters.size());
        for (QChar letter : order) {
            QAbstractButton* c = letters.value(letter);
            QVERIFY2(c && c->isEnabled(), qPrintable(QString(letter)));
            QSignalSpy clicked(c, &QAbstractButton::clicked);
            // The Latin-1 character is the key code; with Alt it is delivered to the window, not
            // typed into a field.
            QTest::keyClick(form.get(), letter.toLatin1(), Qt::AltModifier);
            // A mnemonic clicks as the mouse does: pressed, then released a moment later.
            QTRY_VERIFY2(clicked.count() == 1, qPrintable(c->text()));
        }
        // The last option presses leave Option6 and Option4 chosen, which shows that the option
        // mnemonics took effect.
        QVERIFY(form->Option6->isChecked());
        QVERIFY(form->Option4->isChecked());
    }

    // Made larger, the list takes the extra room; the buttons beside it move right, everything
    // below it moves down and widens, the halves each by half.
    void aLargerWindowGivesTheListTheExtraRoom() {
        auto form = makeForm();
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The window's first size; every expected rectangle below is measured from it.
        QCOMPARE(form->size(), QSize(536, 554));
        QWidget* controls[] = {form->ListView1,   form->PushButton5, form->PushButton2,
                               form->PushButton1, form->PushButton4, form->Frame1,
                               form->Text1,       form->PushButton3, form->ProgressBar1,
                               form->PushButton7};
        QList<QRect> first;
        for (QWidget* w : controls)
            first << w->geometry();
        QCOMPARE(first.first(), QRect(8, 42, 456, 169));
        // 200 pixels wider and 300 taller.
        form->resize(536 + 200, 554 + 300);
        QTRY_COMPARE(form->ListView1->geometry(), QRect(8, 42, 656, 469));
        // Same order as controls: the list grows both ways and PushButton5 moves right.
        // PushButton2, Frame1 and ProgressBar1 move down 300 and widen by 200. PushButton1 widens
        // by 100 while PushButton4 moves 100 right and widens by 100. Text1 and PushButton7 only
        // widen, and PushButton3 moves right.
        const QList<QRect> grown{
            first[0].adjusted(0, 0, 200, 300),     first[1].translated(200, 0),
            first[2].adjusted(0, 300, 200, 300),   first[3].adjusted(0, 300, 100, 300),
            first[4].adjusted(100, 300, 200, 300), first[5].adjusted(0, 300, 200, 300),
            first[6].adjusted(0, 0, 200, 0),       first[7].translated(200, 0),
            first[8].adjusted(0, 300, 200, 300),   first[9].adjusted(0, 0, 200, 0)};
        for (int i = 0; i < int(std::size(controls)); ++i)
            QCOMPARE(controls[i]->geometry(), grown[i]);
        // Back at its first size, every control is where it was.
        form->resize(536, 554);
        // Shrinking back must restore every rectangle exactly, not just the list's.
        QTRY_COMPARE(form->ListView1->geometry(), first[0]);
        for (int i = 0; i < int(std::size(controls)); ++i)
            QCOMPARE(controls[i]->geometry(), first[i]);
    }

    void theWindowOpensWhereItWasClosed() {
        {
            auto form = makeForm();
            form->Form_Load();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // Moved and resized while shown, so closing has a real placement to store.
            form->move(40, 30);
            form->resize(600, 500);
            QTRY_COMPARE(form->size(), QSize(600, 500));
            form->close();
            QCOMPARE(m_endings, 1);
        }
        // Stored as x,y,width,height, for example 40,30,600,500.
        QCOMPARE(stored(SettingKey::WindowPlacement), QStringLiteral("40,30,600,500"));
        auto again = makeForm();
        again->Form_Load();
        QCOMPARE(again->pos(), QPoint(40, 30));
        QCOMPARE(again->size(), QSize(600, 500));
        // A store that refuses the write still lets the window close.
        m_settings->refuseWrites(true);
        // The refused write is the placement stored on close; the ending callback still runs.
        again->close();
        QCOMPARE(m_endings, 2);
    }

    // While a run goes the window stays above other windows, the run's application's among
    // them; after it, it is an ordinary window again. A run that ends while another window is
    // active is told by a notification.
    void aRunKeepsTheWindowInSightAndTellsItsEndWhenUnseen_data() {
        QTest::addColumn<bool>("lookingElsewhere");
        QTest::newRow("the window active at the end: no notification") << false;
        QTest::newRow("another window active at the end: one notification") << true;
    }
    void aRunKeepsTheWindowInSightAndTellsItsEndWhenUnseen() {
        QFETCH(bool, lookingElsewhere);
        platform::ScriptedNotificationService notifications;
        app::Form1Services services{*m_boxes,        *m_dialogs,
                                    *m_desktop,      *m_random,
                                    *m_settings,     m_programFolder->path(),
                                    *m_spreadsheets, [this] { ++m_endings; }};
        // The notification service and the long-run time are set on the services after they are
        // built, before the form takes them.
        services.notifications = &notifications;
        services.longRun = std::chrono::milliseconds(0);
        app::Form1 form(std::move(services));
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Before the run, the window is ordinary, not kept on top.
        QVERIFY(!(form.windowHandle()->flags() & Qt::WindowStaysOnTopHint));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = m_programFolder->filePath(QStringLiteral("p.png"));
        QVERIFY(image.save(path));
        form.ListView1->list().append(QStringList(20, path));
        QWidget elsewhere;
        QList<bool> onTop;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            onTop << bool(form.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
            // Shows and activates another window once, at the first tick, so a different window is
            // active when the run ends.
            if (lookingElsewhere && !elsewhere.isVisible()) {
                elsewhere.show();
                elsewhere.activateWindow();
            }
        });
        probe.start(0);
        QTest::mouseClick(form.PushButton2, Qt::LeftButton);
        probe.stop();
        QVERIFY(!onTop.isEmpty());
        // Every tick during the run saw the on-top flag set.
        QVERIFY(!onTop.contains(false));
        QVERIFY(!(form.windowHandle()->flags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(notifications.sent().size(), lookingElsewhere ? 1 : 0);
    }

    void escapeEndsAFolderScanKeepingWhatItRead() {
        auto form = makeForm();
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QDir root(m_programFolder->filePath(QStringLiteral("scan")));
        // Fifty subfolders give the scan many turns to walk, so Escape lands while it still has
        // work left.
        for (int k = 0; k < 50; ++k)
            QVERIFY(root.mkpath(QStringLiteral("f%1").arg(k)));
        for (const QString& name : {QStringLiteral("own.jpg"), QStringLiteral("f7/deep.jpg")}) {
            QFile f(root.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Answers the button's text prompt with jpg and its folder prompt with the scan root.
        m_dialogs->queueInput(QStringLiteral("jpg"));
        m_dialogs->queueFolder(root.path());
        // Escape at the scan's first turn, before it reads the chosen folder.
        QTimer::singleShot(0, form.get(), [&] { QTest::keyClick(form.get(), Qt::Key_Escape); });
        QTest::mouseClick(form->PushButton4, Qt::LeftButton);
        // Only the top-level file is kept; f7/deep.jpg is never reached.
        QCOMPARE(form->ListView1->list().texts(), QStringList{root.filePath("own.jpg")});
        QCOMPARE(int(form->pointer().windowPointer()), 0);
        QVERIFY(m_boxes->texts().isEmpty());
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return on the focused Help button shows its advice") << int(Qt::Key_Return);
        QTest::newRow("the keypad's Enter does the same") << int(Qt::Key_Enter);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        auto form = makeForm();
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Drops any box Form_Load showed, so the count below is the Help button's alone.
        m_boxes->clear();
        form->PushButton7->setFocus();
        QTest::keyClick(form->PushButton7, Qt::Key(key));
        // QTRY, because the key press may reach the button only after the event loop has run.
        QTRY_COMPARE(m_boxes->texts().size(), 1);
    }

    void escapeWithoutARunChangesNothing() {
        auto form = makeForm();
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Escape with no run going leaves no stop pending: the run that follows inserts both
        // pictures.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = m_programFolder->filePath(QStringLiteral("p.png"));
        QVERIFY(image.save(path));
        form->ListView1->list().append(QStringList{path, path});
        QTest::mouseClick(form->PushButton2, Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(m_spreadsheets->attach()->activeSheet()->pictures()->count(), 2);
    }

    void helpNamesTheApplicationInUse_data() {
        QTest::addColumn<bool>("builtin");
        QTest::addColumn<QString>("advice");
        QTest::newRow("the built-in application")
            << true
            << "The Tamblor Sheets file must be closed in order to insert pictures into it.";
        QTest::newRow("LibreOffice Calc")
            << false
            << "The LibreOffice Calc file must be closed in order to insert pictures into it.";
    }
    void helpNamesTheApplicationInUse() {
        QFETCH(bool, builtin);
        QFETCH(QString, advice);
        // Selects the provider: the in-process one for the built-in row, the unavailable one for
        // the other. That one's start-up error box is cleared before Help is pressed.
        m_spreadsheetInstalled = builtin;
        auto form = makeForm();
        form->Form_Load();
        m_boxes->clear();
        QTest::mouseClick(form->PushButton7, Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), QStringList{advice});
        QCOMPARE(m_boxes->boxes().first().caption, QStringLiteral("Tamblor"));
    }
};

// QTEST_MAIN makes a QApplication, which the widgets in these cases require.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
