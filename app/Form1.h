#pragma once

#include <QCursor>
#include <QString>
#include <QWidget>

#include "app/PointerState.h"
#include "app/RunEndNotice.h"
#include "app/WindowLayout.h"
#include "engine/run/RunWindow.h"
#include "folderscan/SystemFolders.h"
#include "platform/SettingsStore.h"
#include "platform/StopRequest.h"
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace tamblor::platform {
class DesktopService;
class NotificationService;
class DialogService;
class MessageBoxService;
class RandomSource;
} // namespace tamblor::platform

namespace tamblor::options {
class InsertOptions;
}

namespace tamblor::engine {
class ApplicationProvider;
}

namespace tamblor::picturelist {
class PictureListView;
}

namespace tamblor::app {

class BorderTitleStyle;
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
    // What the class name "Excel.Application" creates.
    engine::ApplicationProvider& spreadsheets;
    // Ends the process at once.
    std::function<void()> endProgram;
    // Folders that folder scans leave out: the desktop's Trash and cache.
    QStringList systemFolders = folderscan::SystemFolders::ofDesktop();
    // Whether LibreOffice Calc is installed, so the options window offers it.
    std::function<bool()> calcInstalled = [] { return false; };
    // Says that a long run ended while the window was not active; none: nothing is said.
    platform::NotificationService* notifications = nullptr;
    // How long a run must take to be worth a notification.
    std::chrono::milliseconds longRun = std::chrono::seconds(10);
};

// The main window. Handlers are thin: they call the procedures of the program's libraries.
class Form1 : public QWidget, private engine::RunWindow {
    Q_OBJECT
    // The window's pointer value: 0 default, 11 the hourglass of the busy state, 99 the hand.
    Q_PROPERTY(int mousePointer READ mousePointer)
public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; runs before the window is shown.
    void Form_Load();
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton8_Click();
    void PushButton9_Click();
    // Opens the "Picture Options" window.
    void PictureOptions_Click();
    void ListView1_OLEDragDrop(const QStringList& paths);
    // Escape: asks a running insert to stop after its current picture, and a folder scan to end.
    void stopRequested();

    // The pointer picture loaded from the program folder, if any.
    const std::optional<QCursor>& customPointer() const { return m_customPointer; }
    // The window's pointer; the hourglass is the busy state.
    PointerState& pointer() { return m_pointer; }
    int mousePointer() const { return static_cast<int>(m_pointer.windowPointer()); }
    // The last progress value that a run set, before the bar rounds it.
    double progressValue() const { return m_progressValue; }

    QPushButton* PushButton1;
    QPushButton* PushButton2;
    QPushButton* PushButton3;
    QPushButton* PushButton4;
    QPushButton* PushButton5;
    QPushButton* PushButton6;
    QPushButton* PushButton7;
    QPushButton* PushButton8;
    QPushButton* PushButton9;
    QPushButton* PictureOptionsButton;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QLineEdit* Text1;
    picturelist::PictureListView* ListView1;
    CaptionProgressBar* ProgressBar1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an insert run reads and shows.
    bool toTheRight() override;
    bool belowEachOther() override;
    bool intoTargetFile() override;
    bool oneSheet() override;
    QString targetText() override;
    int entryCount() override;
    QString entryText(int index) override;
    void setBusy(bool busy) override;
    void setProgressValue(double percent) override;
    void setProgressText(const QString& text) override;
    void yield() override;

    void showPointer(MousePointer pointer);
    void keepAboveOtherWindows(bool above);
    void connectPictureList();
    void createControls();
    void createScrolledContents();
    // The size and position of the last close, or the first size fitted to the screen.
    void restorePlacement();
    void restoreOption(QRadioButton* option, platform::SettingKey key);

    Form1Services m_services;
    // The controls at their first places, and how they follow a larger window.
    WindowLayout m_layout;
    std::unique_ptr<WindowLayout> m_frameLayout;
    std::unique_ptr<WindowLayout> m_importFrameLayout;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_contents = nullptr;
    std::unique_ptr<BorderTitleStyle> m_frameStyle;
    PointerState m_pointer;
    double m_progressValue = 0;
    std::unique_ptr<options::InsertOptions> m_options;
    std::optional<QCursor> m_customPointer;
    // The run in progress reads it at its yields; "Start Inserting Images" reads "Stop" meanwhile.
    platform::StopRequest m_runStop;
    bool m_running = false;
    platform::StopRequest m_scanStop;
    bool m_scanning = false;
    QString m_startCaption;
    RunEndNotice m_runEndNotice;
};

} // namespace tamblor::app
