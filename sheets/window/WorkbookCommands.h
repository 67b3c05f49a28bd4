#pragma once

#include <QString>

namespace tamblor::sheets {
class SheetsApplication;
class WorkbookModel;
} // namespace tamblor::sheets

namespace tamblor::sheets::window {

class SheetsDialogs;

// The window's File commands, apart from the window: each asks through the dialogs and reports
// a failure there. Each returns true when the workbook was saved (or, for closing, when the
// window may close).
class WorkbookCommands {
public:
    WorkbookCommands(SheetsApplication& application, SheetsDialogs& dialogs)
        : m_application(application), m_dialogs(dialogs) {}

    // Writes an opened or saved workbook back to its own file; a new one is saved as, and so is
    // one whose file the user may not write, after saying so.
    bool save(WorkbookModel& workbook);
    // Asks for the file (".xlsx" is added when no extension is given) and whether to replace an
    // existing one.
    bool saveAs(WorkbookModel& workbook);
    // Asks about every workbook with unsaved changes, whatever the alerts setting says: Save
    // saves it (closing stops when that does not happen), Discard drops the changes, Cancel
    // keeps the window open.
    bool confirmClose();

private:
    bool write(WorkbookModel& workbook, const QString& path);

    SheetsApplication& m_application;
    SheetsDialogs& m_dialogs;
};

} // namespace tamblor::sheets::window
