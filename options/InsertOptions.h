#pragma once

#include <QHash>
#include <QObject>
#include <exception>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tamblor::platform {
class DialogService;
class MessageBoxService;
class SettingsStore;
} // namespace tamblor::platform

namespace tamblor::options {

// The controls of the two option frames; the window owns them.
struct OptionControls {
    QRadioButton* option1; // to the right of each other
    QRadioButton* option2; // on top of each other
    QRadioButton* option3; // below each other
    QRadioButton* option4; // into this file
    QRadioButton* option5; // all pictures to one sheet
    QRadioButton* option6; // each picture to its own sheet
    QLineEdit* text1;      // the target workbook
    QPushButton* pushButton3;
};

// The behaviour of the insert options: their interlocks, the saving of every choice the moment
// it changes (also when the program selects an option), and the browse button.
class InsertOptions : public QObject {
    Q_OBJECT
public:
    InsertOptions(OptionControls controls, platform::SettingsStore& settings,
                  platform::DialogService& dialogs, platform::MessageBoxService& boxes,
                  QObject* parent = nullptr);

    // Sets an option from the program: selecting runs its click behaviour, clearing runs nothing.
    // A failure of that behaviour (a refused settings write) is thrown to the caller.
    void setOption(QRadioButton* option, bool selected);
    // Sets the target text from the program; its change behaviour runs, failures are thrown.
    void setTargetText(const QString& text);

    // A placement (right of, on top of, below each other) was selected.
    void placementChosen();
    // "Insert images into this file" was selected.
    void intoFileChosen();
    // All pictures to one sheet was selected.
    void oneSheetChosen();
    // Each picture to its own sheet was selected.
    void sheetPerPictureChosen();
    // The target workbook's text changed.
    void targetTextChanged();
    // Lets the user pick the target workbook; guarded.
    void browseTargetWorkbook();

private:
    void saveFrame1();
    void saveFrame2();
    void setPlacementEnabled(bool enabled);
    // Runs a handler for a change the user made: a failure is shown once, never thrown into Qt.
    void runFromUser(void (InsertOptions::*handler)());
    void connectOption(QRadioButton* option, void (InsertOptions::*handler)());

    OptionControls m_controls;
    QHash<QRadioButton*, void (InsertOptions::*)()> m_clickHandlers;
    platform::SettingsStore& m_settings;
    platform::DialogService& m_dialogs;
    platform::MessageBoxService& m_boxes;
    int m_programChange = 0;
    std::exception_ptr m_programChangeError;
    bool m_writeFailureShown = false;
};

} // namespace tamblor::options
