// The window of the built-in application, offscreen.
#include "pictureoptions/ExifOrientation.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "sheets/window/ScriptedSheetsDialogs.h"
#include "sheets/window/SheetView.h"
#include "sheets/window/WorkbookWindow.h"
#include "tests/OrientedPicture.h"
#include "tests/RenderedPicture.h"

#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor::sheets;
namespace pictureoptions = tamblor::pictureoptions;

class TestWorkbookWindow : public QObject {
    Q_OBJECT

private slots:
    // A workbook is added before the window is built, so the window opens on Book1 with Sheet1.
    void init();
    void cleanup();

    void columnNames_data();
    void columnNames();
    void theTitleAndTabsFollowTheWorkbook();
    void clickingATabActivatesItsSheet();
    void picturesAreDrawnAtTheirPositionAndSize();
    void turnedPicturesAreDrawnUprightInTheirBox_data();
    void turnedPicturesAreDrawnUprightInTheirBox();
    void zoomScalesTheSheet();
    void cellValuesAreDrawnInTheirCells();
    void headerLabelsDoNotOverlapAndAreDark_data();
    void headerLabelsDoNotOverlapAndAreDark();
    void previewsAreDecodedAtTheSizeShown();
    void previewsOfPicturesNoLongerShownAreDropped();
    void closingWithUnsavedChangesAsks();
    void broughtToTheFrontItIsRestoredAndActive_data();
    void broughtToTheFrontItIsRestoredAndActive();

private:
    QString picture(const QString& name, QSize pixels, QColor colour);
    // Pixels darker than the grid and the header band inside the rectangle.
    static int darkPixels(const QImage& shot, const QRectF& rect);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<XlsxStorage> m_storage;
    std::unique_ptr<SheetsApplication> m_application;
    std::unique_ptr<window::ScriptedSheetsDialogs> m_dialogs;
    std::unique_ptr<window::WorkbookWindow> m_window;
};

void TestWorkbookWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_storage = std::make_unique<XlsxStorage>();
    m_application = std::make_unique<SheetsApplication>(*m_storage, std::make_shared<ImageStore>());
    m_application->addWorkbook();
    m_dialogs = std::make_unique<window::ScriptedSheetsDialogs>();
    m_window = std::make_unique<window::WorkbookWindow>(*m_application, *m_dialogs);
    // Model changes only schedule a refresh, so tests that rely on it wait with QTRY; others call
    // refresh themselves.
    m_application->setChangeListener([this] { m_window->scheduleRefresh(); });
    m_window->show();
}

void TestWorkbookWindow::cleanup() {
    // The listener captures this and uses m_window, so it is cleared before the window is
    // destroyed.
    m_application->setChangeListener({});
    m_window.reset();
    m_dialogs.reset();
    m_application.reset();
    m_storage.reset();
    m_dir.reset();
}

// A PNG at 96 dpi: a pixel is three quarters of a point.
QString TestWorkbookWindow::picture(const QString& name, QSize pixels, QColor colour) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(colour);
    // 3780 dots per metre is about 96 dots per inch (96 / 0.0254 ≈ 3779.5), which makes one pixel
    // 0.75 pt.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QString path = m_dir->filePath(name);
    // qFatal ends the whole run, since later checks would be meaningless without the picture.
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestWorkbookWindow::columnNames_data() {
    // Column names are bijective base 26: after Z comes AA, not A0.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("the first column is A") << 0 << "A";
    QTest::newRow("the 26th is Z") << 25 << "Z";
    QTest::newRow("then AA") << 26 << "AA";
    // Index 52 is (1 + 1) * 26 + 0, giving B then A.
    QTest::newRow("AZ is followed by BA") << 52 << "BA";
    // XFD is 24 * 676 + 6 * 26 + 4 = 16384 as a 1-based count, hence index 16383.
    QTest::newRow("the last column of a sheet is XFD") << 16383 << "XFD";
}

void TestWorkbookWindow::columnNames() {
    QFETCH(int, column);
    QFETCH(QString, name);
    QCOMPARE(window::columnName(column), name);
}

// The title is the workbook's name followed by the application name, and changes once the file is
// saved under a new name.
void TestWorkbookWindow::theTitleAndTabsFollowTheWorkbook() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Book1 - Tamblor Sheets"));
    QCOMPARE(m_window->tabNames(), QStringList{QStringLiteral("Sheet1")});
    auto book = m_application->activeWorkbook();
    book->addSheet();
    book->addSheet();
    book->sheet(3)->setName(QStringLiteral("Photos"));
    // QTRY waits for the scheduled refresh; in the expected order the two added sheets come before
    // the renamed third sheet, and the first tab stays current.
    QTRY_COMPARE(m_window->tabNames(),
                 QStringList({QStringLiteral("Sheet3"), QStringLiteral("Sheet2"),
                              QStringLiteral("Photos")}));
    QCOMPARE(m_window->currentTab(), 0);
    book->saveAs(m_dir->filePath(QStringLiteral("trip.xlsx")));
    QTRY_COMPARE(m_window->windowTitle(), QStringLiteral("trip.xlsx - Tamblor Sheets"));
}

// After one added sheet the second tab belongs to Sheet1, and clicking it must make Sheet1 active
// both in the workbook and in the sheet view.
void TestWorkbookWindow::clickingATabActivatesItsSheet() {
    auto book = m_application->activeWorkbook();
    book->addSheet();
    // The listener only schedules a refresh, so refresh is forced here before the tab rectangles
    // are read.
    m_window->refresh();
    QTabBar& tabs = m_window->tabBar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    QCOMPARE(book->activeSheet()->name(), QStringLiteral("Sheet1"));
    QCOMPARE(m_window->sheetView().sheet(), book->activeSheet());
}

void TestWorkbookWindow::picturesAreDrawnAtTheirPositionAndSize() {
    auto sheet = m_application->activeSheet();
    // At 96 dpi an 80 x 40 px picture is 60 x 30 pt, and the 40 x 40 px one is 30 x 30 pt.
    auto red = sheet->insertPicture(picture("red.png", QSize(80, 40), Qt::red));
    auto blue = sheet->insertPicture(picture("blue.png", QSize(40, 40), Qt::blue));
    // Blue is moved to left 90 pt, top 60 pt so it does not overlap red's 60 x 30 pt box at the
    // origin.
    blue->setTop(60);
    blue->setLeft(90);
    m_window->refresh();
    window::SheetView& view = m_window->sheetView();
    const QRectF redRect = view.toViewport(QRectF(0, 0, red->width(), red->height()));
    QCOMPARE(redRect.size().toSize(), QSize(80, 40)); // points back to pixels at 100 %
    const QImage shot = view.viewport()->grab().toImage();
    const auto colourAt = [&](QPointF p) { return QColor(shot.pixel(p.toPoint())); };
    QCOMPARE(colourAt(redRect.center()), QColor(Qt::red));
    // Blue's box in points is 90, 60, 30 x 30, matching its 40 x 40 px at 96 dpi.
    const QRectF blueRect = view.toViewport(QRectF(90, 60, 30, 30));
    QCOMPARE(colourAt(blueRect.center()), QColor(Qt::blue));
    // 4 px above and left of blue's corner lies outside both pictures, so the blank sheet's white
    // shows.
    QCOMPARE(colourAt(blueRect.topLeft() - QPointF(4, 4)), QColor(Qt::white)); // outside both
}

void TestWorkbookWindow::turnedPicturesAreDrawnUprightInTheirBox_data() {
    QTest::addColumn<int>("orientation");
    // One row for each EXIF orientation value, 1 to 8.
    for (int o = 1; o <= 8; ++o)
        QTest::addRow("orientation %d", o) << o;
}

void TestWorkbookWindow::turnedPicturesAreDrawnUprightInTheirBox() {
    QFETCH(int, orientation);
    // A 120 x 60 JPEG marked so the corner that belongs at the top-left can be found after
    // drawing.
    const QByteArray jpeg = orientedJpeg(orientation, 120, 60);
    QFile file(m_dir->filePath("photo.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    auto sheet = m_application->activeSheet();
    sheet->setActiveCell({2, 1}); // B3
    auto photo = sheet->insertPicture(file.fileName());
    // turnForOrientation gives the flips and the rotation that bring a picture with that
    // orientation upright; applying them to the picture must make the drawn result match the
    // intended picture.
    const auto turn = pictureoptions::turnForOrientation(orientation);
    if (turn.flipHorizontal)
        photo->flip(true);
    if (turn.flipVertical)
        photo->flip(false);
    photo->setRotation(turn.degrees);
    m_window->refresh();
    window::SheetView& view = m_window->sheetView();
    // The picture's box in points, mapped to viewport pixels, is where the drawing must fall.
    const QRect box =
        view.toViewport(QRectF(photo->left(), photo->top(), photo->width(), photo->height()))
            .toRect();
    const RenderedPicture shown = findMarkedPicture(view.viewport()->grab().toImage());
    // The picture fills its box (less the edge the search leaves out) and no more.
    QVERIFY2(qAbs(shown.picture.width() - box.width()) <= 5 &&
                 qAbs(shown.picture.height() - box.height()) <= 5 &&
                 box.contains(shown.picture.center()),
             qPrintable(
                 QStringLiteral("%1 x %2").arg(shown.picture.width()).arg(shown.picture.height())));
    // The marked corner must end up where it lies in the picture as the orientation intends it to
    // be seen.
    QCOMPARE(shown.markedCorner(), meantPicture(jpeg).markedCorner());
}

void TestWorkbookWindow::zoomScalesTheSheet() {
    window::SheetView& view = m_window->sheetView();
    view.setZoom(2.0);
    // At zoom 2, 30 x 15 pt become 30 / 0.75 * 2 = 80 by 15 / 0.75 * 2 = 40 px.
    QCOMPARE(view.toViewport(QRectF(0, 0, 30, 15)).size(), QSizeF(80, 40));
    // 100 is far beyond the largest zoom, which is clamped to 4.
    view.setZoom(100.0);
    QCOMPARE(view.zoom(), 4.0);
}

// The rectangle is widened to whole pixels and clipped to the screenshot; grey values below 0x70
// count as dark, so grid lines and the header band are not counted.
int TestWorkbookWindow::darkPixels(const QImage& shot, const QRectF& rect) {
    int count = 0;
    const QRect inside = rect.toAlignedRect().intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(shot.pixel(x, y)) < 0x70;
    return count;
}

void TestWorkbookWindow::cellValuesAreDrawnInTheirCells() {
    auto sheet = m_application->activeSheet();
    CellStore& cells = sheet->cells();
    // setText and its siblings take row then column, both zero-based: (1, 1) is B2.
    cells.setText(1, 1, u"Name");                      // B2
    cells.setNumber(2, 2, u"1.5");                     // C3
    cells.setBoolean(3, 1, true);                      // B4
    cells.setText(5, 0, u"A long title that runs on"); // A6, over B6 and C6
    cells.setText(6, 0, u"A long title stopped");      // A7, stopped by B7
    // B7 gets a value, so A7's long title must not run over it.
    cells.setNumber(6, 1, u"7");
    m_window->refresh();
    window::SheetView& view = m_window->sheetView();
    const QImage shot = view.viewport()->grab().toImage();
    // Each cell's rectangle in points comes from the sheet's column and row geometry, mapped to
    // the viewport and shrunk by a pixel on each side to leave out the grid lines.
    const auto cell = [&](int row, int column) {
        return view
            .toViewport(QRectF(sheet->columnLeft(column), sheet->rowTop(row),
                               sheet->columnWidth(column), sheet->rowHeight(row)))
            .adjusted(1, 1, -1, -1);
    };
    QVERIFY(darkPixels(shot, cell(1, 1)) > 10);
    QVERIFY(darkPixels(shot, cell(2, 2)) > 10);
    QVERIFY(darkPixels(shot, cell(3, 1)) > 10);
    QCOMPARE(darkPixels(shot, cell(1, 2)), 0);  // C2 is empty
    QVERIFY(darkPixels(shot, cell(5, 1)) > 10); // the title runs on over empty cells
    // Beside a value the title stops at its cell's edge: B7 shows only its "7", on the right.
    const QRectF b7 = cell(6, 1);
    // B7's left half has no dark pixels, so A7's text stopped at A7's edge, and the value 7 sits
    // on the right.
    QCOMPARE(darkPixels(shot, QRectF(b7.topLeft(), QSizeF(b7.width() / 2, b7.height()))), 0);
    QVERIFY(darkPixels(shot, b7) > 3);
}

void TestWorkbookWindow::headerLabelsDoNotOverlapAndAreDark_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("at 25 %") << 0.25;
    QTest::newRow("at 50 %") << 0.5;
    QTest::newRow("at 100 %") << 1.0;
    QTest::newRow("at 200 %") << 2.0;
}

void TestWorkbookWindow::headerLabelsDoNotOverlapAndAreDark() {
    QFETCH(double, zoom);
    auto sheet = m_application->activeSheet();
    // A value in row index 99 999 lets the sheet scroll to row 100 000.
    sheet->cells().setNumber(99'999, 30, u"1"); // the sheet reaches row 100000
    m_window->resize(900, 700);
    m_window->refresh();
    window::SheetView& view = m_window->sheetView();
    view.setZoom(zoom);
    // rowTop is in points; multiplying by the zoom and dividing by 0.75 gives the scroll position
    // in pixels.
    view.verticalScrollBar()->setValue(
        int(sheet->rowTop(99'950) * zoom / 0.75)); // six-digit row numbers
    QVERIFY(view.headerFont().pixelSize() >= window::headerlabels::kMinimumFontPixels);
    const QFontMetricsF metrics(view.headerFont());
    const QImage shot = view.viewport()->grab().toImage();
    // rowLabels gives each drawn number with its header cell; at least four must show, the first
    // at row 99 950 or later.
    const auto rows = view.rowLabels();
    QVERIFY(rows.size() > 3);
    // The sheet scrolls as far as its last value.
    QVERIFY2(rows.front().text.toInt() >= 99'950, qPrintable(rows.front().text));
    double lastBottom = -1e9;
    for (const auto& label : rows) {
        // Digits are as tall as the cap height, so each number spans its centre plus and minus
        // half of it and must start below the previous one's bottom.
        const double centre = label.cell.center().y();
        QVERIFY2(centre - metrics.capHeight() / 2 > lastBottom,
                 qPrintable(label.text + QStringLiteral(" overlaps the number above it")));
        lastBottom = centre + metrics.capHeight() / 2;
        // Six-digit numbers must fit the header's width at every zoom.
        QVERIFY2(metrics.horizontalAdvance(label.text) <= view.headerWidth(),
                 qPrintable(label.text + QStringLiteral(" is wider than its band")));
    }
    double lastRight = -1e9;
    for (const auto& label : view.columnLabels()) {
        // Column letters are centred in their cells, so each spans its centre plus and minus half
        // its advance and must begin right of the previous one.
        const double half = metrics.horizontalAdvance(label.text) / 2;
        QVERIFY2(label.cell.center().x() - half > lastRight,
                 qPrintable(label.text + QStringLiteral(" overlaps the letters before it")));
        lastRight = label.cell.center().x() + half;
    }
    // The labels are dark on the light band.
    const auto& label = rows[rows.size() / 2];
    QVERIFY(darkPixels(shot, QRectF(0, label.cell.center().y() - metrics.height() / 2,
                                    view.headerWidth(), metrics.height())) > 5);
}

void TestWorkbookWindow::previewsAreDecodedAtTheSizeShown() {
    // A 2400 x 1600 green picture is far larger than the 240 x 160 preview.
    ImageStore store;
    const auto image = store.capture(picture("big.jpg", QSize(2400, 1600), Qt::green));
    window::PicturePreviews previews;
    const QImage small = previews.preview(image, QSize(240, 160));
    QVERIFY(small.width() <= 240 && small.height() <= 160);
    QVERIFY(!small.isNull());
    // A slightly larger request, 250 x 170, returns the preview already made (same cacheKey)
    // rather than decoding again.
    QCOMPARE(previews.preview(image, QSize(250, 170)).cacheKey(), small.cacheKey()); // kept
    // A request five times larger decodes again at a larger size, and that preview takes the
    // cached one's place, so only one stays.
    QVERIFY(previews.preview(image, QSize(1200, 800)).width() > 240); // decoded again, larger
    QCOMPARE(previews.cachedCount(), 1);
}

void TestWorkbookWindow::previewsOfPicturesNoLongerShownAreDropped() {
    ImageStore store;
    const auto image = store.capture(picture("tile.jpg", QSize(1024, 1024), Qt::blue));
    window::PicturePreviews previews;
    // A run shows each new picture at the active cell once, then moves it away; each paint
    // shows one picture (4 MB of preview).
    std::vector<std::shared_ptr<const CapturedImage>> pictures;
    // Each captureBytes of the same bytes is a separate image, and each paint shows only the
    // newest one, so earlier ones are no longer shown.
    for (int i = 0; i < 40; ++i) {
        pictures.push_back(store.captureBytes(image->bytes()));
        previews.beginPaint();
        QVERIFY(!previews.preview(pictures.back(), QSize(1024, 1024)).isNull());
    }
    // A 1024 x 1024 preview at 4 bytes per pixel is 4 MB, so the cache may exceed its budget by
    // the one preview being shown.
    QVERIFY2(previews.cachedBytes() <= window::PicturePreviews::kBudgetBytes + 4 * 1024 * 1024,
             qPrintable(QString::number(previews.cachedBytes())));
    // With 40 previews made, fewer than 40 being cached shows that previews no longer shown were
    // dropped.
    QVERIFY(previews.cachedCount() < 40);
}

void TestWorkbookWindow::closingWithUnsavedChangesAsks() {
    // Alerts are turned off, yet the test expects the window to ask all the same.
    m_application->setDisplayAlerts(false);
    m_application->activeWorkbook()->addSheet();
    QSignalSpy closed(m_window.get(), &window::WorkbookWindow::closed);
    m_dialogs->queueSaveChanges(window::SaveChangesAnswer::Cancel);
    // Cancel keeps the window visible and emits no closed signal.
    m_window->closeAction().trigger();
    QVERIFY(m_window->isVisible());
    QCOMPARE(closed.count(), 0);
    m_dialogs->queueSaveChanges(window::SaveChangesAnswer::Discard);
    // Discard closes without saving: the window hides, closed fires once, and both questions are
    // in the log.
    m_window->closeAction().trigger();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_dialogs->log().size(), 2);
}

// Another window has the focus; the workbook's window, as it was left, comes back active and
// keeps a maximised size.
void TestWorkbookWindow::broughtToTheFrontItIsRestoredAndActive_data() {
    QTest::addColumn<Qt::WindowStates>("before");
    QTest::addColumn<Qt::WindowStates>("after");
    QTest::newRow("a window behind another") << Qt::WindowStates() << Qt::WindowStates();
    QTest::newRow("a minimised window is restored")
        << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates();
    QTest::newRow("a minimised maximised window is maximised again")
        << (Qt::WindowMinimized | Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMaximized);
}

void TestWorkbookWindow::broughtToTheFrontItIsRestoredAndActive() {
    QFETCH(Qt::WindowStates, before);
    QFETCH(Qt::WindowStates, after);
    // The window must be on screen before another window can take the focus from it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The state is set while the other window is active, so the window starts inactive.
    m_window->setWindowState(before);
    QVERIFY(!m_window->isActiveWindow());
    m_window->bringToFront();
    // Activation arrives through the window system, so the test waits for it.
    QTRY_VERIFY(m_window->isActiveWindow());
    // WindowActive is masked out, since windowState may include it while the window has the focus.
    QCOMPARE(m_window->windowState() & ~Qt::WindowActive, after);
}

QTEST_MAIN(TestWorkbookWindow)
#include "tst_workbookwindow.moc"
