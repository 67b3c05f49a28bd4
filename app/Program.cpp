/*
 * Builds the real desktop services, hands them to the main window and starts it. The services are
 * owned here behind a pointer, and the window receives only references to them, so they must
 * outlive the window. m_window is declared after m_services and is therefore destroyed first.
 */
#include "app/Program.h"

#include "app/Form1.h"
#include "app/StartUp.h"
#include "engine/provider/ChosenApplicationProvider.h"
#include "platform/ClockRandomSource.h"
#include "platform/DBusNotificationService.h"
#include "platform/QtDesktopService.h"
#include "platform/QtDialogService.h"
#include "platform/QtMessageBoxService.h"
#include "platform/QtSettingsStore.h"

#include <cstdio>
#include <cstdlib>

namespace tamblor::app {

struct Program::Services {
    platform::QtMessageBoxService boxes;
    platform::QtDialogService dialogs;
    platform::QtDesktopService desktop;
    platform::ClockRandomSource random;
    platform::QtSettingsStore settings{platform::QtSettingsStore::defaultFilePath()};
    std::unique_ptr<engine::ApplicationProvider> spreadsheets;
    platform::DBusNotificationService notifications{QDBusConnection::sessionBus(),
                                                    QLatin1String(kProductName)};
};

namespace {
// Ends the process without unwinding: a run or scan in a nested event loop is abandoned, and the
// spreadsheet applications it started keep running on their own.
[[noreturn]] void endProgramAtOnce() {
    // _Exit skips normal flushing, destructors and atexit handlers, so every C output stream is
    // flushed by hand first.
    std::fflush(nullptr);
    std::_Exit(0);
}
} // namespace

Program::Program(const QString& programFolder) : m_services(std::make_unique<Services>()) {
    Services& s = *m_services;
    // Made here rather than in Services because it needs the program folder and the settings
    // store, which is already built as an earlier member.
    s.spreadsheets = engine::makeChosenApplicationProvider(s.settings, programFolder);
    Form1Services services{s.boxes,    s.dialogs,     s.desktop,       s.random,
                           s.settings, programFolder, *s.spreadsheets, [] { endProgramAtOnce(); }};
    services.calcInstalled = engine::calcAvailable;
    services.notifications = &s.notifications;
    m_window = std::make_unique<Form1>(std::move(services));
    // The dialog services can take the window as parent only once it exists.
    s.boxes.setParent(m_window.get());
    s.dialogs.setParent(m_window.get());
}

Program::~Program() = default;

void Program::start() {
    m_window->Form_Load();
    m_window->show();
}

Form1& Program::window() {
    return *m_window;
}

} // namespace tamblor::app
