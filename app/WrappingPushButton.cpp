/*
 * Draws the button through the style without its caption, then draws the caption itself with word
 * wrap. Enter and Return click the button.
 */
#include "app/WrappingPushButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tamblor::app {

void WrappingPushButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only unmodified presses on an enabled button click; every other key goes to QPushButton's
    // usual handling.
    if (enter && event->modifiers() == Qt::NoModifier && isEnabled()) {
        animateClick();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void WrappingPushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the bevel and focus; the caption is drawn here, within the style's margins.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // TextShowMnemonic underlines the ampersand shortcut instead of printing the ampersand.
    painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         palette(), isEnabled(), caption, QPalette::ButtonText);
}

} // namespace tamblor::app
