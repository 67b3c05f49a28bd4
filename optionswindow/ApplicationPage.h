#pragma once

#include "optionswindow/OptionsPage.h"

class QLabel;
class QRadioButton;

namespace tamblor::optionswindow {

class ApplicationChoice;

// The spreadsheet application the next run uses.
class ApplicationPage : public OptionsPage {
    Q_OBJECT
public:
    explicit ApplicationPage(ApplicationChoice& choice, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("&Application"); }
    void showOptions() override;

    QRadioButton* builtin;
    // Only when LibreOffice Calc is installed.
    QRadioButton* calc = nullptr;
    QLabel* calcMissing = nullptr;

private:
    ApplicationChoice& m_choice;
};

} // namespace tamblor::optionswindow
