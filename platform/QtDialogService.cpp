/*
 * Shows Qt's static file, folder and text-input dialogs, parented to the widget set on the
 * service, and converts their results to the DialogService contract.
 */
#include "platform/QtDialogService.h"

#include <QFileDialog>
#include <QInputDialog>

namespace tamblor::platform {

QStringList QtDialogService::openFiles(const QString& title, const QString& filter,
                                       bool multiSelect, const QString& startFolder) {
    if (multiSelect)
        return QFileDialog::getOpenFileNames(m_parent, title, startFolder, filter);
    const QString file = QFileDialog::getOpenFileName(m_parent, title, startFolder, filter);
    // A cancelled single-file dialog returns an empty name, which becomes an empty list rather
    // than a list of one empty entry.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString QtDialogService::chooseFolder(const QString& prompt, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(m_parent, prompt, startFolder,
                                             QFileDialog::ShowDirsOnly);
}

std::optional<QString> QtDialogService::inputText(const QString& prompt, const QString& title,
                                                  const QString& defaultText) {
    QString display = prompt;
    // Lone CRs in the prompt become line breaks; a CR LF becomes two line breaks here.
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool accepted = false;
    const QString text =
        QInputDialog::getText(m_parent, title, display, QLineEdit::Normal, defaultText, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

} // namespace tamblor::platform
