/*
 * Shows the active workbook's active sheet in a SheetView above a bottom tab bar of its sheets,
 * with File and View menus. refresh rebuilds everything from the application model: the title, the
 * tabs, the current tab, the view's sheet and whether saving is enabled. scheduleRefresh merges
 * bursts of requests into one refresh on a timer. Clicking a tab goes back into the model through
 * activateTab, and the m_updating flag keeps refresh's own tab changes from feeding back. Saving
 * and closing are handed to WorkbookCommands.
 */
#include "sheets/window/WorkbookWindow.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/protocol/ApplicationName.h"
#include "sheets/window/DisplayFocus.h"
#include "sheets/window/SheetView.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace tamblor::sheets::window {

QString windowTitleFor(const QString& workbookName) {
    // For example "Book1" gives "Book1 - " followed by the application name; with no workbook the
    // title starts with " - ".
    return workbookName + QStringLiteral(" - ") + QLatin1String(protocol::kApplicationName);
}

WorkbookWindow::WorkbookWindow(SheetsApplication& application, SheetsDialogs& dialogs,
                               QWidget* parent)
    : QMainWindow(parent), m_application(application), m_commands(application, dialogs),
      m_view(new SheetView), m_tabs(new QTabBar) {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the view all the spare height, and the tab bar keeps its natural height.
    layout->addWidget(m_view, 1);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    layout->addWidget(m_tabs);
    setCentralWidget(central);
    buildMenus();
    // Connected before the first refresh, so the tab changes refresh makes do reach activateTab,
    // which ignores them because m_updating is set.
    connect(m_tabs, &QTabBar::currentChanged, this, &WorkbookWindow::activateTab);
    resize(960, 640);
    // Needs m_save and m_saveAs, which buildMenus has just set.
    refresh();
}

void WorkbookWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    m_save = file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this,
                             [this] { saveActive(false); });
    m_saveAs =
        file->addAction(QStringLiteral("Save &As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                        this, [this] { saveActive(true); });
    file->addSeparator();
    // Goes through QWidget::close, so closeEvent asks about unsaved changes first.
    m_close = file->addAction(QStringLiteral("&Close"), QKeySequence(QStringLiteral("Ctrl+W")),
                              this, &QWidget::close);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // In and Out are inverse steps of 1.25, e.g. 1.0 to 1.25 to 1.5625 and back.
    view->addAction(QStringLiteral("Zoom &In"), QKeySequence::ZoomIn, this,
                    [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    view->addAction(QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut, this,
                    [this] { m_view->setZoom(m_view->zoom() / 1.25); });
    view->addAction(QStringLiteral("&Actual Size"), QKeySequence(QStringLiteral("Ctrl+0")), this,
                    [this] { m_view->setZoom(1.0); });
}

// Automation changes the model once per call; redrawing after each would cost a run more than
// the calls themselves, so the window catches up at most every frame interval.
void WorkbookWindow::scheduleRefresh() {
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    constexpr qint64 kFrameMs = 40;
    // With no refresh yet, a full frame counts as passed. For example 15 ms after the last refresh
    // the delay is 25 ms, and from 40 ms on it is clamped to 0.
    const qint64 since = m_sinceRefresh.isValid() ? m_sinceRefresh.elapsed() : kFrameMs;
    QTimer::singleShot(int(std::max<qint64>(0, kFrameMs - since)), this, [this] { refresh(); });
}

void WorkbookWindow::refresh() {
    // Cleared on entry, so any scheduleRefresh after this point schedules a new refresh; the
    // interval is measured from here.
    m_refreshPending = false;
    m_sinceRefresh.start();
    m_updating = true;
    const auto book = m_application.activeWorkbook();
    setWindowTitle(windowTitleFor(book ? book->name() : QString()));
    QStringList names;
    if (book)
        for (const auto& sheet : book->sheets())
            names << sheet->name();
    // The tabs are rebuilt only when their names or order differ, removing from the end.
    if (names != tabNames()) {
        while (m_tabs->count() > 0)
            m_tabs->removeTab(m_tabs->count() - 1);
        for (const QString& name : names)
            m_tabs->addTab(name);
    }
    const auto active = book ? book->activeSheet() : nullptr;
    if (active)
        m_tabs->setCurrentIndex(book->sheetNumber(*active) - 1);
    m_view->setSheet(active);
    m_save->setEnabled(book != nullptr);
    m_saveAs->setEnabled(book != nullptr);
    m_updating = false;
}

QStringList WorkbookWindow::tabNames() const {
    QStringList names;
    for (int i = 0; i < m_tabs->count(); ++i)
        names << m_tabs->tabText(i);
    return names;
}

int WorkbookWindow::currentTab() const {
    return m_tabs->currentIndex();
}

void WorkbookWindow::activateTab(int index) {
    // The index is -1 when the tab bar becomes empty.
    if (m_updating || index < 0)
        return;
    const auto book = m_application.activeWorkbook();
    if (!book || index >= book->sheetCount())
        return;
    // Tab index 0 is sheet 1.
    book->activateSheet(*book->sheet(index + 1));
    refresh();
}

void WorkbookWindow::saveActive(bool as) {
    const auto book = m_application.activeWorkbook();
    if (!book)
        return;
    if (as)
        m_commands.saveAs(*book);
    else
        m_commands.save(*book);
    // Saving may rename the workbook, and the title shows the new name.
    refresh();
}

void WorkbookWindow::bringToFront() {
    // Leaving the other state bits keeps a maximised window maximised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // windowHandle is null until the native window exists.
    if (QWindow* shown = windowHandle())
        giveDisplayFocus(*shown);
}

void WorkbookWindow::closeEvent(QCloseEvent* event) {
    // An ignored event keeps the window open, and closed is not emitted.
    if (!m_commands.confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace tamblor::sheets::window
