/*
 * Saves workbooks and asks about unsaved changes before closing, with every question and error
 * going through the dialogs interface. save falls back to saveAs for a workbook that has no file
 * yet. Both end in write, which tells the two cases apart by an empty path and turns a model error
 * into an error dialog. confirmClose walks the application's workbooks and calls save for each
 * modified one the user chooses to keep.
 */
#include "sheets/window/WorkbookCommands.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/window/SheetsDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace tamblor::sheets::window {

bool WorkbookCommands::save(WorkbookModel& workbook) {
    if (workbook.filePath().isEmpty())
        return saveAs(workbook);
    return write(workbook, QString());
}

bool WorkbookCommands::saveAs(WorkbookModel& workbook) {
    // A workbook with no file is offered NAME.xlsx in the home folder, e.g. "Book1" gives
    // ~/Book1.xlsx; otherwise its current path is offered.
    const QString suggested = workbook.filePath().isEmpty()
                                  ? QDir::home().filePath(workbook.name() + QStringLiteral(".xlsx"))
                                  : workbook.filePath();
    QString path = m_dialogs.saveFileName(suggested);
    if (path.isEmpty())
        return false;
    // For example "report" becomes "report.xlsx" while "report.ods" is kept; the replace check
    // below then sees the final name.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    if (QFileInfo::exists(path) && !m_dialogs.confirmReplace(path))
        return false;
    return write(workbook, path);
}

// Saves to path, or to the workbook's own file when path is empty.
bool WorkbookCommands::write(WorkbookModel& workbook, const QString& path) {
    try {
        if (path.isEmpty())
            workbook.save();
        else
            workbook.saveAs(path);
        return true;
    } catch (const ReadOnlyFileError& error) {
        m_dialogs.showError(error.description());
        // The workbook's own file is read-only: it can still go elsewhere.
        return path.isEmpty() && saveAs(workbook);
    } catch (const ModelError& error) {
        m_dialogs.showError(error.description());
        return false;
    }
}

bool WorkbookCommands::confirmClose() {
    // Copied: saving may rename a workbook, never close one.
    const auto workbooks = m_application.workbooks();
    for (const auto& workbook : workbooks) {
        if (!workbook->isModified())
            continue;
        // Cancel, or a save that fails or is cancelled, stops at once and leaves the later
        // workbooks unasked.
        switch (m_dialogs.askSaveChanges(workbook->name())) {
        case SaveChangesAnswer::Save:
            if (!save(*workbook))
                return false;
            break;
        case SaveChangesAnswer::Discard:
            break;
        case SaveChangesAnswer::Cancel:
            return false;
        }
    }
    return true;
}

} // namespace tamblor::sheets::window
