#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace tamblor::optionswindow {

// One family of options, a page of the options window. Its controls store each change at once
// through the editor they were given.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The page's tab caption, with its mnemonic.
    virtual QString title() const = 0;
    // Shows what the editor holds (after another page changed it, e.g. the unit).
    virtual void showOptions() = 0;

signals:
    // The page changed options that other pages show.
    void optionsChanged();
};

// A label for a control, its mnemonic giving the control the focus.
QLabel* buddyLabel(const QString& text, QWidget* control);
// A label that says why a typed value was refused; hidden while there is nothing to say.
QLabel* problemLabel();
void showProblem(QLabel* label, const std::optional<QString>& problem);

} // namespace tamblor::optionswindow
