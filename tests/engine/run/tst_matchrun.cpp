// The matching run on the built-in application linked in: each row of a stock list gets the
// picture of its code in its own cell of the picture column, rows grown to hold it and the
// pictures anchored to their cells; names without pictures, unused pictures and occupied cells
// are reported; the saved file keeps the names and the note that was there.
#include "engine/Excel1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/InsertRun.h"
#include "engine/run/MatchRun.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/StopRequest.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/OrientedPicture.h"
#include "tests/engine/run/MatchWorkbook.h"
#include "tests/engine/run/ScriptedRunWindow.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;
using namespace tamblor::engine;

class TestMatchRun : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<sheets::XlsxStorage> m_storage;
    std::unique_ptr<inprocess::InProcessApplicationProvider> m_provider;
    std::shared_ptr<SpreadsheetApplication> m_app;
    QStringList m_pictures;
    MatchRunResult m_result;

private slots:
    void init() {
        m_files = std::make_unique<QTemporaryDir>();
        m_storage = std::make_unique<sheets::XlsxStorage>();
        m_provider = std::make_unique<inprocess::InProcessApplicationProvider>(*m_storage);
        const QString book = m_files->filePath(QStringLiteral("stock.xlsx"));
        matchworkbook::write(book);
        m_pictures = matchworkbook::pictures(m_files->path());
        m_app = OpenWorkbookInNewExcel(*m_provider, book);
        m_result = matchPicturesToNames(*m_app->activeSheet(), m_pictures, MatchRequest{1, 2, 2});
    }
    void cleanup() {
        m_app.reset();
        m_provider.reset();
        m_storage.reset();
        m_files.reset();
    }

    void eachRowGetsThePictureOfItsName_data() { matchworkbook::addRows(); }
    void eachRowGetsThePictureOfItsName() {
        QFETCH(int, row);
        QFETCH(QString, picture);
        auto sheet = m_app->activeSheet();
        auto cell = sheet->cells(row, 2);
        auto pictures = sheet->pictures();
        QList<double> here;
        for (int i = 1; i <= pictures->count(); ++i) {
            auto each = pictures->item(i);
            if (each->top() == cell->top() && each->left() == cell->left()) {
                here.append(each->height());
                QCOMPARE(each->placement(), Placement::MoveAndSize);
            }
        }
        if (picture.isEmpty()) {
            QVERIFY(here.isEmpty());
            return;
        }
        QCOMPARE(here, QList<double>{matchworkbook::heightOf(picture)});
        QVERIFY(cell->rowHeight() >= here.first());
        QVERIFY(cell->columnWidth() >= 80); // the widest picture
    }

    void theRunReportsWhatItDidAndLeavesTheOccupiedCell() {
        QCOMPARE(m_result.inserted, 5);
        QCOMPARE(m_app->activeSheet()->pictures()->count(), 5);
        QCOMPARE(match::matchReportText(m_result.plan, m_pictures, "A", "B"),
                 QString::fromLatin1(matchworkbook::kReport));
        QCOMPARE(m_app->activeSheet()->range("B7")->value(),
                 CellValue(QStringLiteral("old photo")));
        // Names are read, never written: no caption.
        QCOMPARE(m_app->activeSheet()->range("B2")->value(), CellValue());
    }

    void rowsAreGrownNeverShrunk() {
        auto sheet = m_app->activeSheet();
        // Row 6 has no picture: it keeps the default height.
        QCOMPARE(sheet->cells(6, 1)->rowHeight(), 15.0);
        // A row taller than its picture stays as tall when the run puts pictures into column C.
        sheet->cells(2, 1)->setRowHeight(200);
        const double tall = sheet->cells(2, 1)->rowHeight(); // as the application rounded it
        const auto again = matchPicturesToNames(*sheet, m_pictures, MatchRequest{1, 2, 3});
        QCOMPARE(again.inserted, 6); // B7 held a note; C7 is free
        QCOMPARE(sheet->cells(2, 1)->rowHeight(), tall);
        QVERIFY(sheet->cells(4, 1)->rowHeight() >= 55);
    }

    // The picture options as in the other runs: each picture sized (and turned upright) before
    // its row and column are grown to hold it. Row 2 (SKU-1) and row 4 (00123, the widest).
    void picturesAreShownAsTheOptionsSay_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("orientation"); // of SKU-1.jpg; 0: none
        QTest::addColumn<QSizeF>("sku1");     // its size as shown
        QTest::addColumn<QSizeF>("widest");   // 00123's size as shown
        const int natural = int(pictureoptions::SizeMode::Natural);
        const int high = int(pictureoptions::SizeMode::Height);
        const int fit = int(pictureoptions::SizeMode::Fit);
        QTest::newRow("at their natural size")
            << natural << 0.0 << 0.0 << false << 0 << QSizeF(60, 40) << QSizeF(80, 55);
        QTest::newRow("made ten points high, the ratio kept")
            << high << 0.0 << 10.0 << false << 0 << QSizeF(15, 10) << QSizeF(80.0 * 10 / 55, 10);
        QTest::newRow("fitted into 120 points and enlarged")
            << fit << 120.0 << 120.0 << true << 0 << QSizeF(120, 80)
            << QSizeF(120, 55.0 * 120 / 80);
        QTest::newRow("a photo taken on its side shown upright")
            << natural << 0.0 << 0.0 << false << 6 << QSizeF(30, 45) << QSizeF(80, 55);
    }
    void picturesAreShownAsTheOptionsSay() {
        QFETCH(int, mode);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, enlarge);
        QFETCH(int, orientation);
        QFETCH(QSizeF, sku1);
        QFETCH(QSizeF, widest);
        QStringList pictures = m_pictures;
        if (orientation != 0) {
            // 60 by 40 pixels at 96 to the inch, stored on its side.
            QFile file(m_files->filePath(QStringLiteral("turned/SKU-1.jpg")));
            QVERIFY(QDir().mkpath(m_files->filePath(QStringLiteral("turned"))));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(orientedJpeg(orientation));
            file.close();
            pictures.prepend(file.fileName());
        }
        pictureoptions::PictureOptions options;
        options.size.mode = pictureoptions::SizeMode(mode);
        options.size.width = {width, pictureoptions::LengthUnit::Point};
        options.size.height = {height, pictureoptions::LengthUnit::Point};
        options.size.enlarge = enlarge;
        const QString book = m_files->filePath(QStringLiteral("sized.xlsx"));
        matchworkbook::write(book);
        auto app = OpenWorkbookInNewExcel(*m_provider, book);
        auto sheet = app->activeSheet();
        const auto result = matchPicturesToNames(*sheet, pictures, {1, 2, 2}, options);
        QCOMPARE(result.inserted, 5);
        const auto shownIn = [&](int row) {
            auto cell = sheet->cells(row, 2);
            auto all = sheet->pictures();
            for (int i = 1; i <= all->count(); ++i) {
                auto each = all->item(i);
                if (qAbs(each->top() - cell->top()) < 0.01 &&
                    qAbs(each->left() - cell->left()) < 0.01)
                    return QSizeF(each->width(), each->height());
            }
            return QSizeF();
        };
        const QSizeF first = shownIn(2), zeros = shownIn(4);
        QVERIFY2(qAbs(first.width() - sku1.width()) < 0.01 &&
                     qAbs(first.height() - sku1.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(first.width()).arg(first.height())));
        QVERIFY2(qAbs(zeros.width() - widest.width()) < 0.01 &&
                     qAbs(zeros.height() - widest.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(zeros.width()).arg(zeros.height())));
        // Grown to hold them, never below the default.
        QVERIFY(sheet->cells(2, 2)->rowHeight() >= std::max(sku1.height(), 15.0) - 0.01);
        QVERIFY(sheet->cells(4, 2)->rowHeight() >= std::max(widest.height(), 15.0) - 0.01);
        QVERIFY(sheet->cells(2, 2)->columnWidth() >= widest.width() - 0.01);
    }

    // "Start Inserting Images" with matching on: into the target workbook the matching run, into
    // a new workbook the plain run.
    void theWindowsRunMatchesOnlyIntoAWorkbook_data() {
        QTest::addColumn<bool>("intoFile");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("pictures");
        QTest::newRow("into the target workbook's active sheet the pictures go beside the names")
            << true << "" << matchworkbook::kReport << 5;
        QTest::newRow("the sheet named in the options, in other letter case")
            << true << "sheet1" << matchworkbook::kReport << 5;
        QTest::newRow("a sheet the workbook does not have is said")
            << true << "Prices"
            << "The workbook has no sheet named \"Prices\"." << 0;
        QTest::newRow("into a new workbook the plain run stacks every picture") << false << ""
                                                                                << "Done." << 5;
    }
    void theWindowsRunMatchesOnlyIntoAWorkbook() {
        QFETCH(bool, intoFile);
        QFETCH(QString, sheet);
        QFETCH(QString, box);
        QFETCH(int, pictures);
        m_app.reset(); // no instance left running to warn of
        testing::ScriptedRunWindow window;
        window.option4 = intoFile;
        window.target = m_files->filePath(QStringLiteral("window.xlsx"));
        matchworkbook::write(window.target);
        window.entries = m_pictures;
        pictureoptions::PictureOptions options;
        options.match.enabled = true;
        options.match.sheet = sheet;
        platform::ScriptedMessageBoxService boxes;
        const platform::StopRequest never;
        insertPictures(window, *m_provider, boxes, never, options);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, box);
        QCOMPARE(window.busyChanges, (QList<bool>{true, false}));
        // A run that failed leaves no instance behind.
        const auto model = m_provider->newestModel();
        QCOMPARE(model ? model->activeWorkbook()->activeSheet()->pictureCount() : 0, pictures);
    }

    // Ten thousand rows of codes against ten thousand pictures on the built-in application.
    // The time goes to the log; no time is asserted.
    void tenThousandRowsAgainstTenThousandPictures() {
        const QString book = m_files->filePath(QStringLiteral("many.xlsx"));
        QByteArray rows;
        for (int r = 2; r <= 10001; ++r)
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                    "\"><v>" + QByteArray::number(r) + "</v></c></row>";
        QVERIFY(cellsworkbook::write(
            book, {cellsworkbook::sheetPart("<sheetData>" + rows + "</sheetData>")}, QByteArray()));
        const QString one = matchworkbook::picture(m_files->path(), QStringLiteral("2.jpg"), 8, 8);
        QStringList pictures;
        pictures.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            pictures.append(i == 0 ? one : QStringLiteral("/nowhere/other-%1.jpg").arg(i));
        auto app = OpenWorkbookInNewExcel(*m_provider, book);
        QElapsedTimer clock;
        clock.start();
        const auto result =
            matchPicturesToNames(*app->activeSheet(), pictures, MatchRequest{1, 2, 2});
        qInfo("10,000 rows against 10,000 pictures on the built-in application: %lld ms",
              clock.elapsed());
        QCOMPARE(result.inserted, 1);
        QCOMPARE(result.plan.unmatched.size(), size_t(9999));
        QCOMPARE(result.plan.unusedPictures.size(), size_t(9999));
    }
};

QTEST_MAIN(TestMatchRun)
#include "tst_matchrun.moc"
