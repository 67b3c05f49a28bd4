// The window of the built-in application, offscreen.
#include "model/SheetsApplication.h"
#include "package/XlsxStorage.h"
#include "window/ScriptedSheetsDialogs.h"
#include "window/SheetView.h"
#include "window/WorkbookWindow.h"

#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor::sheets;

class TestWorkbookWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnNames_data();
    void columnNames();
    void theTitleAndTabsFollowTheWorkbook();
    void clickingATabActivatesItsSheet();
    void picturesAreDrawnAtTheirPositionAndSize();
    void zoomScalesTheSheet();
    void previewsAreDecodedAtTheSizeShown();
    void previewsOfPicturesNoLongerShownAreDropped();
    void closingWithUnsavedChangesAsks();

private:
    QString picture(const QString& name, QSize pixels, QColor colour);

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
    m_application->setChangeListener([this] { m_window->scheduleRefresh(); });
    m_window->show();
}

void TestWorkbookWindow::cleanup() {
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
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QString path = m_dir->filePath(name);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestWorkbookWindow::columnNames_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("the first column is A") << 0 << "A";
    QTest::newRow("the 26th is Z") << 25 << "Z";
    QTest::newRow("then AA") << 26 << "AA";
    QTest::newRow("AZ is followed by BA") << 52 << "BA";
    QTest::newRow("the last column of a sheet is XFD") << 16383 << "XFD";
}

void TestWorkbookWindow::columnNames() {
    QFETCH(int, column);
    QFETCH(QString, name);
    QCOMPARE(window::columnName(column), name);
}

void TestWorkbookWindow::theTitleAndTabsFollowTheWorkbook() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Book1 - Tamblor Sheets"));
    QCOMPARE(m_window->tabNames(), QStringList{QStringLiteral("Sheet1")});
    auto book = m_application->activeWorkbook();
    book->addSheet();
    book->addSheet();
    book->sheet(3)->setName(QStringLiteral("Photos"));
    QTRY_COMPARE(m_window->tabNames(),
                 QStringList({QStringLiteral("Sheet3"), QStringLiteral("Sheet2"),
                              QStringLiteral("Photos")}));
    QCOMPARE(m_window->currentTab(), 0);
    book->saveAs(m_dir->filePath(QStringLiteral("trip.xlsx")));
    QTRY_COMPARE(m_window->windowTitle(), QStringLiteral("trip.xlsx - Tamblor Sheets"));
}

void TestWorkbookWindow::clickingATabActivatesItsSheet() {
    auto book = m_application->activeWorkbook();
    book->addSheet();
    m_window->refresh();
    QTabBar& tabs = m_window->tabBar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    QCOMPARE(book->activeSheet()->name(), QStringLiteral("Sheet1"));
    QCOMPARE(m_window->sheetView().sheet(), book->activeSheet());
}

void TestWorkbookWindow::picturesAreDrawnAtTheirPositionAndSize() {
    auto sheet = m_application->activeSheet();
    auto red = sheet->insertPicture(picture("red.png", QSize(80, 40), Qt::red));
    auto blue = sheet->insertPicture(picture("blue.png", QSize(40, 40), Qt::blue));
    blue->setTop(60);
    blue->setLeft(90);
    m_window->refresh();
    window::SheetView& view = m_window->sheetView();
    const QRectF redRect = view.toViewport(QRectF(0, 0, red->width(), red->height()));
    QCOMPARE(redRect.size().toSize(), QSize(80, 40)); // points back to pixels at 100 %
    const QImage shot = view.viewport()->grab().toImage();
    const auto colourAt = [&](QPointF p) { return QColor(shot.pixel(p.toPoint())); };
    QCOMPARE(colourAt(redRect.center()), QColor(Qt::red));
    const QRectF blueRect = view.toViewport(QRectF(90, 60, 30, 30));
    QCOMPARE(colourAt(blueRect.center()), QColor(Qt::blue));
    QCOMPARE(colourAt(blueRect.topLeft() - QPointF(4, 4)), QColor(Qt::white)); // outside both
}

void TestWorkbookWindow::zoomScalesTheSheet() {
    window::SheetView& view = m_window->sheetView();
    view.setZoom(2.0);
    QCOMPARE(view.toViewport(QRectF(0, 0, 30, 15)).size(), QSizeF(80, 40));
    view.setZoom(100.0);
    QCOMPARE(view.zoom(), 4.0);
}

void TestWorkbookWindow::previewsAreDecodedAtTheSizeShown() {
    ImageStore store;
    const auto image = store.capture(picture("big.jpg", QSize(2400, 1600), Qt::green));
    window::PicturePreviews previews;
    const QImage small = previews.preview(image, QSize(240, 160));
    QVERIFY(small.width() <= 240 && small.height() <= 160);
    QVERIFY(!small.isNull());
    QCOMPARE(previews.preview(image, QSize(250, 170)).cacheKey(), small.cacheKey()); // kept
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
    for (int i = 0; i < 40; ++i) {
        pictures.push_back(store.captureBytes(image->bytes()));
        previews.beginPaint();
        QVERIFY(!previews.preview(pictures.back(), QSize(1024, 1024)).isNull());
    }
    QVERIFY2(previews.cachedBytes() <= window::PicturePreviews::kBudgetBytes + 4 * 1024 * 1024,
             qPrintable(QString::number(previews.cachedBytes())));
    QVERIFY(previews.cachedCount() < 40);
}

void TestWorkbookWindow::closingWithUnsavedChangesAsks() {
    m_application->setDisplayAlerts(false);
    m_application->activeWorkbook()->addSheet();
    QSignalSpy closed(m_window.get(), &window::WorkbookWindow::closed);
    m_dialogs->queueSaveChanges(window::SaveChangesAnswer::Cancel);
    m_window->closeAction().trigger();
    QVERIFY(m_window->isVisible());
    QCOMPARE(closed.count(), 0);
    m_dialogs->queueSaveChanges(window::SaveChangesAnswer::Discard);
    m_window->closeAction().trigger();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_dialogs->log().size(), 2);
}

QTEST_MAIN(TestWorkbookWindow)
#include "tst_workbookwindow.moc"
