#pragma once

#include <QCursor>
#include <QString>
#include <QWidget>

#include "platform/SettingsStore.h"
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTreeView;

namespace tamblor::platform {
class DesktopService;
class DialogService;
class MessageBoxService;
class RandomSource;
} // namespace tamblor::platform

namespace tamblor::options {
class InsertOptions;
}

namespace tamblor::app {

class CaptionProgressBar;

// What the main window works with; main() wires the real services, tests scripted ones.
struct Form1Services {
    platform::MessageBoxService& boxes;
    platform::DialogService& dialogs;
    platform::DesktopService& desktop;
    platform::RandomSource& random;
    platform::SettingsStore& settings;
    // The folder that holds the program and the files it looks for beside itself.
    QString programFolder;
    // The spreadsheet availability check; false means the program must end.
    std::function<bool()> checkSpreadsheetInstalled;
    // Records the sample pictures when nothing is recorded yet.
    std::function<void()> firstRunSampleStep;
    // Ends the process at once.
    std::function<void()> endProgram;
};

// The main window. Handlers are thin: they call the procedures of the program's libraries.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; runs before the window is shown.
    void Form_Load();
    void PushButton7_Click();

    // The pointer picture loaded from the program folder, if any.
    const std::optional<QCursor>& customPointer() const { return m_customPointer; }

    QPushButton* PushButton1;
    QPushButton* PushButton2;
    QPushButton* PushButton3;
    QPushButton* PushButton4;
    QPushButton* PushButton5;
    QPushButton* PushButton6;
    QPushButton* PushButton7;
    QPushButton* PushButton8;
    QPushButton* PushButton9;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QLineEdit* Text1;
    QTreeView* ListView1;
    CaptionProgressBar* ProgressBar1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void restoreOption(QRadioButton* option, platform::SettingKey key);

    Form1Services m_services;
    QStandardItemModel* m_listModel;
    std::unique_ptr<options::InsertOptions> m_options;
    std::optional<QCursor> m_customPointer;
};

} // namespace tamblor::app
