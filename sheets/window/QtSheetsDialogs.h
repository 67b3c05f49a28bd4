#pragma once

#include "sheets/window/SheetsDialogs.h"

class QWidget;

namespace tamblor::sheets::window {

// The dialogs as Qt shows them, modal to the window.
class QtSheetsDialogs final : public SheetsDialogs {
public:
    void setParent(QWidget* parent) { m_parent = parent; }
    QString saveFileName(const QString& suggestedPath) override;
    bool confirmReplace(const QString& path) override;
    SaveChangesAnswer askSaveChanges(const QString& workbookName) override;
    void showError(const QString& text) override;

private:
    QWidget* m_parent = nullptr;
};

} // namespace tamblor::sheets::window
