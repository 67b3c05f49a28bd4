/*
 * Checks that LibreOffice Calc gives inserted photos the same boxes, turns and flips as the
 * built-in application, and that the workbook Calc saves prints them upright. initTestCase writes
 * eight oriented landscape JPEGs and one tiny one without orientation, starts Calc, and fills
 * m_natural by running the built-in application with upright turned off. The sizing test scales
 * its tolerance from m_natural, so m_natural must follow the same photo order as m_photos. Each
 * data row runs the same insert, size and place steps through run() on both applications and
 * compares the returned lists index by index.
 */
#include "engine/Excel1.h"
#include "engine/calc/CalcApplicationProvider.h"
#include "engine/calc/CalcUnits.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/PictureSizing.h"
#include "pictureoptions/ExifOrientation.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/OrientedPicture.h"
#include "tests/RenderedPicture.h"
#include "tests/engine/calc/CalcTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace tamblor;
using namespace tamblor::engine;
using namespace tamblor::engine::calc;
using namespace calctest;

namespace {

// One picture as read back after a run: its box in points, its rotation and its two flips.
struct Shown {
    double left, top, width, height, rotation;
    bool flipHorizontal, flipVertical;
};

// The run's steps for each picture, as InsertRun takes them: insert and select, turn and size
// by the options, then below or to the right of the picture before.
QList<Shown> run(SpreadsheetApplication& app, const QStringList& photos,
                 const pictureoptions::PictureOptions& options, bool toTheRight) {
    // A new workbook for each run keeps pictures from earlier data rows, which also ran on m_app,
    // out of the counts and lists below.
    app.workbooks()->add();
    for (const QString& photo : photos) {
        const auto picture = InsertAndSelectPicture(app, photo);
        // A missing picture ends the whole program, since the lists compared later must line up
        // index by index with m_photos and m_natural.
        if (!picture)
            qFatal("%s was not inserted", qPrintable(photo));
        sizeInsertedPicture(*picture, photo, options);
        auto pictures = app.activeSheet()->pictures();
        const int count = pictures->count();
        // The newest picture is item count, so item count - 1 is the one before it. The selection
        // still holds the new picture, so moving it puts its edge on the previous edge: a previous
        // top of 0 and height of 72 puts the new top at 72.
        if (count > 1) {
            auto before = pictures->item(count - 1);
            if (toTheRight)
                app.selection()->setLeft(before->left() + before->width());
            else
                app.selection()->setTop(before->top() + before->height());
        }
    }
    // Read after every photo is placed, in the sheet's picture order, which is the order the tests
    // index by.
    QList<Shown> shown;
    auto pictures = app.activeSheet()->pictures();
    for (int i = 1; i <= pictures->count(); ++i) {
        auto p = pictures->item(i);
        shown.append({p->left(), p->top(), p->width(), p->height(), p->rotation(),
                      p->horizontalFlip(), p->verticalFlip()});
    }
    return shown;
}

// Compares two point values in Calc's own unit, after pointsToHmm has converted each of them.
double hmmApart(double a, double b) {
    return qAbs(pointsToHmm(a) - pointsToHmm(b));
}

} // namespace

// Pictures turned upright and sized in LibreOffice Calc: the same boxes, turns and flips as in
// the built-in application, and shown upright from the file Calc saves.
class TestCalcPictureFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!calcInstalled())
            QFAIL("LibreOffice is not installed (tools/debian-packages.txt installs it)");
        m_provider = std::make_unique<CalcApplicationProvider>(m_dir.filePath("state"));
        m_app = m_provider->create();
        m_app->setDisplayAlerts(false);
        // The photos folder must exist before write() opens files inside it.
        QDir().mkpath(m_dir.filePath("photos"));
        // All eight orientations of a landscape photo, then a tiny one without any.
        for (int orientation = 1; orientation <= 8; ++orientation)
            m_photos << write(QStringLiteral("photos/o%1.jpg").arg(orientation),
                              orientedJpeg(orientation, 160, 96));
        // The ninth photo, index 8, has no orientation and is small enough that the enlarging row
        // grows it many times over.
        m_photos << write(QStringLiteral("photos/tiny.jpg"), orientedJpeg(0, 12, 9));
        sheets::XlsxStorage storage;
        inprocess::InProcessApplicationProvider builtIn(storage);
        pictureoptions::PictureOptions asStored;
        asStored.upright = false;
        m_natural = run(*builtIn.create(), m_photos, asStored, false);
    }
    void cleanupTestCase() { m_app.reset(); }

    void turnsAndSizesAsTheBuiltInApplicationDoes_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<bool>("toTheRight");
        QTest::newRow("below, natural size, upright") << "natural" << false << true << false;
        QTest::newRow("to the right, inside 3 x 2 cm") << "3x2cm" << false << true << true;
        QTest::newRow("below, 100 px wide, enlarging") << "w100px" << true << true << false;
        QTest::newRow("below, 1 in high, as stored") << "h1in" << false << false << false;
    }
    void turnsAndSizesAsTheBuiltInApplicationDoes() {
        QFETCH(QString, size);
        QFETCH(bool, enlarge);
        QFETCH(bool, upright);
        QFETCH(bool, toTheRight);
        pictureoptions::PictureOptions options;
        // The size text, such as "3x2cm" or "w100px", is parsed together with the enlarge flag.
        options.size = *pictureoptions::parseSizeText(size, enlarge);
        options.upright = upright;
        sheets::XlsxStorage storage;
        inprocess::InProcessApplicationProvider builtIn(storage);
        const auto builtInApp = builtIn.create();
        // Both runs use the same photos and options, so index i refers to the same photo in want,
        // in got and in m_natural.
        const QList<Shown> want = run(*builtInApp, m_photos, options, toTheRight);
        const QList<Shown> got = run(*m_app, m_photos, options, toTheRight);
        QCOMPARE(got.size(), want.size());
        double worst = 0;
        for (qsizetype i = 0; i < want.size(); ++i) {
            const QString which = QStringLiteral("picture %1").arg(i + 1);
            // Sizes and turns agree to the hundredth of a millimetre Calc counts in. Calc holds
            // a picture's natural size in whole hundredths, so an enlarged one carries that
            // rounding enlarged: the tiny photo made 8 times larger is 2 hundredths apart.
            const double scale = std::sqrt(want[i].width * want[i].height /
                                           (m_natural[i].width * m_natural[i].height));
            // The square root of the area ratio gives the linear enlargement. A photo grown 8
            // times allows 1 + 0.5 × 7 = 4.5 hundredths, while any picture at or below natural
            // size allows 1.
            const double allowed = 1.0 + 0.5 * std::max(0.0, scale - 1.0);
            QVERIFY2(hmmApart(got[i].width, want[i].width) <= allowed, qPrintable(which));
            QVERIFY2(hmmApart(got[i].height, want[i].height) <= allowed, qPrintable(which));
            // Turns and flips come out exact, so they are compared without tolerance.
            QCOMPARE(got[i].rotation, want[i].rotation);
            QCOMPARE(got[i].flipHorizontal, want[i].flipHorizontal);
            QCOMPARE(got[i].flipVertical, want[i].flipVertical);
            // Each picture touches the one before, to the hundredth of a millimetre; where the
            // row or column lies adds up Calc's rounding of each size before it.
            if (i > 0) {
                // The previous picture's right edge when placing to the right, and its bottom edge
                // when placing below.
                const double end = toTheRight ? got[i - 1].left + got[i - 1].width
                                              : got[i - 1].top + got[i - 1].height;
                QVERIFY2(hmmApart(toTheRight ? got[i].left : got[i].top, end) <= 1,
                         qPrintable(which));
            }
            // The allowed drift grows by one hundredth for each picture before, because each one
            // adds its own rounding. The third picture (i = 2) may be 2 hundredths away.
            QVERIFY2(hmmApart(got[i].left, want[i].left) <= i &&
                         hmmApart(got[i].top, want[i].top) <= i,
                     qPrintable(which));
            // Tracked in points and only printed, never asserted.
            worst =
                std::max({worst, qAbs(got[i].left - want[i].left), qAbs(got[i].top - want[i].top)});
        }
        qInfo("farthest apart: %.4f points", worst);
    }

    // Calc's own file, opened by another LibreOffice, shows each photo upright.
    void theWorkbookCalcSavesShowsThePhotosUpright_data() {
        QTest::addColumn<int>("orientation");
        for (int o : {2, 4, 5, 6, 7, 8})
            QTest::addRow("orientation %d", o) << o;
    }
    void theWorkbookCalcSavesShowsThePhotosUpright() {
        QFETCH(int, orientation);
        m_app->workbooks()->add();
        // m_photos[orientation - 1] is the photo written for that orientation.
        const QString photo = m_photos[orientation - 1];
        const auto picture = InsertAndSelectPicture(*m_app, photo);
        QVERIFY(picture);
        // Default options, unlike the as-stored run in initTestCase, which turns upright off.
        sizeInsertedPicture(*picture, photo, pictureoptions::PictureOptions{});
        // The printed page is read back as calc.png from the same folder, so a folder per
        // orientation keeps the pages apart.
        const QString folder = m_dir.filePath(QStringLiteral("printed%1").arg(orientation));
        QDir().mkpath(folder);
        const QString saved = folder + QStringLiteral("/calc.xlsx");
        m_app->activeWorkbook()->saveAs(saved);
        // An empty result means printing worked; anything else is shown as the failure message.
        const QString problem = printFirstPages({saved}, folder);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const RenderedPicture shown = findMarkedPicture(QImage(folder + "/calc.png"));
        // A found corner and a width above 20 show that a marked picture was on the page before
        // its orientation is compared.
        QVERIFY2(shown.picture.width() > 20 && !shown.corner.isEmpty(), "no picture on the page");
        const RenderedPicture meant = meantPicture(fileBytes(photo));
        QCOMPARE(shown.landscape(), meant.landscape());
        QCOMPARE(shown.markedCorner(), meant.markedCorner());
    }

private:
    // Returns the full path, which becomes the photo path used by both applications. A short write
    // stops the program.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Members are destroyed in reverse order, so the app and provider go before the temporary
    // folder that holds their state folder.
    QTemporaryDir m_dir;
    std::unique_ptr<CalcApplicationProvider> m_provider;
    std::shared_ptr<SpreadsheetApplication> m_app;
    QStringList m_photos;
    QList<Shown> m_natural; // each photo's natural size, as stored
};

QTEST_MAIN(TestCalcPictureFrame)
#include "tst_calcpictureframe.moc"
