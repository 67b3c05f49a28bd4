#pragma once

#include <QString>

namespace tamblor::sheets::window {

// The answer to "save the changes?" when a window closes.
enum class SaveChangesAnswer { Save, Discard, Cancel };

// Every dialog of the built-in application's window.
class SheetsDialogs {
public:
    virtual ~SheetsDialogs() = default;
    // The file to save the workbook as, or an empty text when cancelled.
    virtual QString saveFileName(const QString& suggestedPath) = 0;
    // Whether to replace the existing file.
    virtual bool confirmReplace(const QString& path) = 0;
    virtual SaveChangesAnswer askSaveChanges(const QString& workbookName) = 0;
    virtual void showError(const QString& text) = 0;
};

} // namespace tamblor::sheets::window
