/*
 * Wires the insert-option radio buttons, the target text and the browse button to handlers that
 * save each choice to the settings store as soon as it changes. Changes the user makes reach the
 * handlers through runFromUser, which catches failures and shows the first one in a box. Changes
 * the program makes go through setOption and setTargetText, which raise m_programChange, so
 * runFromUser parks the failure and the setter rethrows it once the widget call returns. Frame 1
 * holds options 1 to 4 and frame 2 holds options 5 and 6; choosing one sheet per picture disables
 * the three placements.
 */
#include "options/InsertOptions.h"

#include "guard/Guard.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tamblor::options {

using platform::SettingKey;

namespace {
QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

InsertOptions::InsertOptions(OptionControls controls, platform::SettingsStore& settings,
                             platform::DialogService& dialogs, platform::MessageBoxService& boxes,
                             QObject* parent)
    : QObject(parent), m_controls(controls), m_settings(settings), m_dialogs(dialogs),
      m_boxes(boxes) {
    connectOption(m_controls.option1, &InsertOptions::placementChosen);
    connectOption(m_controls.option2, &InsertOptions::placementChosen);
    connectOption(m_controls.option3, &InsertOptions::placementChosen);
    connectOption(m_controls.option4, &InsertOptions::intoFileChosen);
    connectOption(m_controls.option5, &InsertOptions::oneSheetChosen);
    connectOption(m_controls.option6, &InsertOptions::sheetPerPictureChosen);
    connect(m_controls.text1, &QLineEdit::textChanged, this,
            [this] { runFromUser(&InsertOptions::targetTextChanged); });
    connect(m_controls.pushButton3, &QPushButton::clicked, this,
            &InsertOptions::browseTargetWorkbook);
}

// Selecting an option, by a click or from the program, runs its click behaviour; being cleared
// by the selection of another runs nothing.
void InsertOptions::connectOption(QRadioButton* option, void (InsertOptions::*handler)()) {
    // Remembered so that setOption can run the handler itself when the option is already selected
    // and no toggled signal will come.
    m_clickHandlers.insert(option, handler);
    connect(option, &QRadioButton::toggled, this, [this, handler](bool selected) {
        if (selected)
            runFromUser(handler);
    });
}

void InsertOptions::runFromUser(void (InsertOptions::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        // A change started by the program: the failure waits in m_programChangeError for setOption
        // or setTargetText to rethrow.
        if (m_programChange > 0) {
            m_programChangeError = std::current_exception();
            return;
        }
        // A store that cannot be written would otherwise repeat this box on every keystroke.
        if (!m_writeFailureShown) {
            m_writeFailureShown = true;
            m_boxes.ok(guard::describe(error));
        }
    }
}

void InsertOptions::setOption(QRadioButton* option, bool selected) {
    // A counter rather than a flag, so the catch in runFromUser sees a program change for as long
    // as any setter is running.
    ++m_programChange;
    m_programChangeError = nullptr;
    if (selected && option->isChecked()) {
        // Selecting from the program runs the click behaviour even when nothing changes.
        runFromUser(m_clickHandlers.value(option));
    } else if (selected) {
        option->setChecked(true);
    } else if (option->isChecked()) {
        // The frame's exclusivity would refuse to clear its selected option.
        option->setAutoExclusive(false);
        // Clearing emits toggled(false), which runs nothing, so this branch saves nothing.
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    --m_programChange;
    // Decrementing first means the rethrown failure leaves the counter as it was before the call.
    if (auto error = std::exchange(m_programChangeError, nullptr))
        std::rethrow_exception(error);
}

void InsertOptions::setTargetText(const QString& text) {
    ++m_programChange;
    m_programChangeError = nullptr;
    m_controls.text1->setText(text);
    --m_programChange;
    if (auto error = std::exchange(m_programChangeError, nullptr))
        std::rethrow_exception(error);
}

void InsertOptions::placementChosen() {
    m_controls.pushButton3->setEnabled(false);
    // Saves the states of all four options in one write, rather than the selected option alone.
    saveFrame1();
}

void InsertOptions::intoFileChosen() {
    m_controls.pushButton3->setEnabled(true);
    saveFrame1();
}

void InsertOptions::oneSheetChosen() {
    saveFrame2();
    // Runs after the save, so a refused write leaves the placements' enabled state as it was.
    setPlacementEnabled(true);
}

void InsertOptions::sheetPerPictureChosen() {
    saveFrame2();
    setPlacementEnabled(false);
}

void InsertOptions::targetTextChanged() {
    m_settings.write(SettingKey::Text1, m_controls.text1->text());
}

void InsertOptions::saveFrame1() {
    m_settings.write({{SettingKey::Option1, booleanText(m_controls.option1->isChecked())},
                      {SettingKey::Option2, booleanText(m_controls.option2->isChecked())},
                      {SettingKey::Option3, booleanText(m_controls.option3->isChecked())},
                      {SettingKey::Option4, booleanText(m_controls.option4->isChecked())}});
}

void InsertOptions::saveFrame2() {
    m_settings.write({{SettingKey::Option5, booleanText(m_controls.option5->isChecked())},
                      {SettingKey::Option6, booleanText(m_controls.option6->isChecked())}});
}

void InsertOptions::setPlacementEnabled(bool enabled) {
    m_controls.option1->setEnabled(enabled);
    m_controls.option2->setEnabled(enabled);
    m_controls.option3->setEnabled(enabled);
}

void InsertOptions::browseTargetWorkbook() {
    guard::Guard g(guard::GuardedProcedure::PushButton3Click, m_boxes);
    // Lines 100 to 104 only prepare the dialog's title and filter, which cannot fail here.
    QString chosen;
    g.line(106, [&] {
        const QStringList files =
            m_dialogs.openFiles(QStringLiteral("Select Excel File"),
                                QStringLiteral("Excel Files (*.xl*)"), false, QString());
        // A cancelled dialog gives no files and so an empty choice, which ends the procedure at
        // step 108.
        chosen = files.isEmpty() ? QString() : files.first();
    });
    if (g.test(108, [&] { return chosen.isEmpty(); }))
        return;
    // Going through setTargetText makes a refused write of Text1 throw here, inside guarded step
    // 110, instead of being shown by runFromUser.
    g.line(110, [&] { setTargetText(chosen); });
}

} // namespace tamblor::options
