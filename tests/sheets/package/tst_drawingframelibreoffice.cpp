/*
 * Renders workbooks through LibreOffice to check that a photo the model has made upright with
 * flips and a turn is also shown upright by another program. initTestCase builds eight workbooks,
 * one per EXIF orientation, and prints them all in one run. showsEachOrientationUpright then reads
 * each printed page as a PNG from the same directory. It compares the marked photo found on that
 * page with the picture the orientation is meant to show.
 */
#include "pictureoptions/ExifOrientation.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/OrientedPicture.h"
#include "tests/RenderedPicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;
using tamblor::pictureoptions::turnForOrientation;

// Workbooks of the built-in model with photos of every EXIF orientation turned upright, shown by
// LibreOffice: each printed page shows the photo as the camera meant it.
class DrawingFrameLibreOfficeTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // One LibreOffice start prints all eight workbooks.
    void initTestCase() {
        m_dir = std::make_unique<QTemporaryDir>();
        QStringList workbooks;
        for (int orientation = 1; orientation <= 8; ++orientation) {
            // Each orientation gets its own photo and workbook, named o1 to o8, so the page images
            // can later be found by number.
            const QString photo = m_dir->filePath(QStringLiteral("o%1.jpg").arg(orientation));
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(orientedJpeg(orientation, 240, 120));
            file.close();
            // A new application for each workbook goes out of scope after saveAs, so only the
            // saved files are handed on to LibreOffice.
            SheetsApplication application(m_storage, std::make_shared<ImageStore>(m_dir->path()));
            auto book = application.addWorkbook();
            book->activeSheet()->setActiveCell({1, 1}); // B2
            auto picture = book->activeSheet()->insertPicture(photo);
            const auto turn = turnForOrientation(orientation);
            if (turn.flipHorizontal)
                picture->flip(true);
            if (turn.flipVertical)
                picture->flip(false);
            picture->setRotation(turn.degrees);
            workbooks << m_dir->filePath(QStringLiteral("o%1.xlsx").arg(orientation));
            book->saveAs(workbooks.last());
        }
        // printFirstPages gives an empty string on success. Any text it returns becomes the
        // failure message.
        const QString problem = printFirstPages(workbooks, m_dir->path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void showsEachOrientationUpright_data() {
        QTest::addColumn<int>("orientation");
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("orientation %d", o) << o;
    }
    void showsEachOrientationUpright() {
        QFETCH(int, orientation);
        const QImage page(m_dir->filePath(QStringLiteral("o%1.png").arg(orientation)));
        QVERIFY2(!page.isNull(), "LibreOffice printed no page");
        const RenderedPicture shown = findMarkedPicture(page);
        // A width of 20 or less, or no corner mark, means no picture was found on the page.
        QVERIFY2(shown.picture.width() > 20 && !shown.corner.isEmpty(), "no picture on the page");
        const RenderedPicture meant = meantPicture(orientedJpeg(orientation, 240, 120));
        QCOMPARE(shown.landscape(), meant.landscape());
        QCOMPARE(shown.markedCorner(), meant.markedCorner());
    }
};

QTEST_MAIN(DrawingFrameLibreOfficeTest)
#include "tst_drawingframelibreoffice.moc"
