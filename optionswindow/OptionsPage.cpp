#include "optionswindow/OptionsPage.h"

#include <QLabel>

namespace tamblor::optionswindow {

QLabel* buddyLabel(const QString& text, QWidget* control) {
    auto* label = new QLabel(text);
    label->setBuddy(control);
    return label;
}

QLabel* problemLabel() {
    auto* label = new QLabel;
    label->setWordWrap(true);
    // Bold in the palette's own text colour: plain to see in light and dark themes alike.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setObjectName(QStringLiteral("problem"));
    label->hide();
    return label;
}

void showProblem(QLabel* label, const std::optional<QString>& problem) {
    label->setText(problem.value_or(QString()));
    label->setVisible(problem.has_value());
}

} // namespace tamblor::optionswindow
