/*
 * Builds the application page in one exclusive button group: a built-in radio button, plus either
 * a Calc radio button or a label saying Calc can be chosen once it is installed. Selecting a
 * button stores the matching kind through ApplicationChoice at once. showOptions checks the button
 * of the current kind with signals blocked, so showing the stored choice writes nothing back.
 */
#include "optionswindow/ApplicationPage.h"

#include "optionswindow/ApplicationChoice.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tamblor::optionswindow {

using engine::ApplicationKind;

ApplicationPage::ApplicationPage(ApplicationChoice& choice, QWidget* parent)
    : OptionsPage(parent), m_choice(choice) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Insert the pictures with:")));
    builtin = new QRadioButton(QStringLiteral("The &built-in application, Tamblor Sheets"));
    auto* group = new QButtonGroup(this);
    group->addButton(builtin);
    layout->addWidget(builtin);
    // Only the selected button acts; the toggled(false) that the group sends to the cleared button
    // is ignored.
    connect(builtin, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_choice.choose(ApplicationKind::Builtin);
    });
    // calc stays null when Calc is not offered, which is why showOptions tests it.
    if (m_choice.calcOffered()) {
        calc = new QRadioButton(QStringLiteral("Libre&Office Calc"));
        group->addButton(calc);
        layout->addWidget(calc);
        connect(calc, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_choice.choose(ApplicationKind::Calc);
        });
    } else {
        calcMissing =
            new QLabel(QStringLiteral("LibreOffice Calc can be chosen here once it is installed."));
        calcMissing->setWordWrap(true);
        layout->addWidget(calcMissing);
    }
    layout->addWidget(new QLabel(QStringLiteral("The next run uses the chosen application.")));
    layout->addStretch();
    showOptions();
}

void ApplicationPage::showOptions() {
    const ApplicationKind kind = m_choice.current();
    const QSignalBlocker quiet(builtin);
    builtin->setChecked(kind == ApplicationKind::Builtin);
    if (calc) {
        const QSignalBlocker quietCalc(calc);
        calc->setChecked(kind == ApplicationKind::Calc);
    }
}

} // namespace tamblor::optionswindow
