/*
 * Shows application-modal QMessageBox dialogs as plain text, with line breaks normalized for
 * display.
 */
#include "platform/QtMessageBoxService.h"

#include <QMessageBox>

namespace tamblor::platform {

namespace {
// The texts keep their CR and CR LF breaks; only the display turns each into one line break.
QString displayText(QString text) {
    // CR LF must be replaced before lone CR, or else each CR LF would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

void QtMessageBoxService::okWithCaption(const QString& text, const QString& caption,
                                        MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    caption, displayText(text), QMessageBox::Ok, m_parent);
    // Plain text keeps a message containing markup-like characters from being rendered as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool QtMessageBoxService::yesNoWithCaption(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, displayText(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Any result other than Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

} // namespace tamblor::platform
