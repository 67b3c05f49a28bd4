/*
 * Shows each dialog modal to m_parent, which stays null until setParent is called, and maps Qt's
 * results to the SheetsDialogs answers; every message box is titled with the application name.
 */
#include "sheets/window/QtSheetsDialogs.h"

#include "sheets/protocol/ApplicationName.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tamblor::sheets::window {

QString QtSheetsDialogs::saveFileName(const QString& suggestedPath) {
    QFileDialog dialog(m_parent, QStringLiteral("Save As"), suggestedPath,
                       QStringLiteral("Excel Workbook (*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets .xlsx appended.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // The window asks about replacing files itself, the same way for every dialog.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling, or accepting with nothing selected, yields an empty string; otherwise the first
    // selected file is the answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool QtSheetsDialogs::confirmReplace(const QString& path) {
    const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(path).fileName());
    // No is the default button, so pressing Enter keeps the existing file; only an explicit Yes
    // returns true.
    return QMessageBox::question(m_parent, QString::fromLatin1(protocol::kApplicationName), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

SaveChangesAnswer QtSheetsDialogs::askSaveChanges(const QString& workbookName) {
    const QString text =
        QStringLiteral("Do you want to save the changes you made to %1?").arg(workbookName);
    // Save is the default button, so pressing Enter saves.
    switch (QMessageBox::question(m_parent, QString::fromLatin1(protocol::kApplicationName), text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return SaveChangesAnswer::Discard;
    // Cancel, or any other button the box returns, maps to Cancel.
    default:
        return SaveChangesAnswer::Cancel;
    }
}

void QtSheetsDialogs::showError(const QString& text) {
    // Only informs: the warning's answer is ignored.
    QMessageBox::warning(m_parent, QString::fromLatin1(protocol::kApplicationName), text);
}

} // namespace tamblor::sheets::window
