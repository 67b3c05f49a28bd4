#pragma once

#include "sheets/window/WorkbookCommands.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>

class QTabBar;
class QAction;

namespace tamblor::sheets {
class SheetsApplication;
}

namespace tamblor::sheets::window {

class SheetView;

// "WORKBOOK - Tamblor Sheets".
QString windowTitleFor(const QString& workbookName);

// The built-in application's window: the active workbook's active sheet, one tab per sheet in
// workbook order, zoom, and File > Save, Save As and Close. Closing asks about unsaved changes.
class WorkbookWindow final : public QMainWindow {
    Q_OBJECT
public:
    WorkbookWindow(SheetsApplication& application, SheetsDialogs& dialogs,
                   QWidget* parent = nullptr);

    // Shows the application's current state; several calls in a row redraw once.
    void scheduleRefresh();
    void refresh();
    // Above the other windows with the keyboard focus, restored when minimised.
    void bringToFront();

    QStringList tabNames() const;
    int currentTab() const;
    SheetView& sheetView() { return *m_view; }
    QTabBar& tabBar() { return *m_tabs; }
    QAction& saveAction() { return *m_save; }
    QAction& saveAsAction() { return *m_saveAs; }
    QAction& closeAction() { return *m_close; }

signals:
    // The user closed the window (after any question about unsaved changes).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void activateTab(int index);
    void saveActive(bool as);

    SheetsApplication& m_application;
    WorkbookCommands m_commands;
    SheetView* m_view;
    QTabBar* m_tabs;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_close = nullptr;
    bool m_refreshPending = false;
    QElapsedTimer m_sinceRefresh;
    bool m_updating = false;
};

} // namespace tamblor::sheets::window
