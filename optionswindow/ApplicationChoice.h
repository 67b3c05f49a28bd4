#pragma once

#include "engine/provider/ApplicationProviderFactory.h"

namespace tamblor::platform {
class MessageBoxService;
class SettingsStore;
} // namespace tamblor::platform

namespace tamblor::optionswindow {

// The spreadsheet application the runs use, as the options window offers it: the built-in one
// always, LibreOffice Calc only when it is installed. A choice is stored at once; every run
// reads it when it starts.
class ApplicationChoice {
public:
    ApplicationChoice(platform::SettingsStore& settings, platform::MessageBoxService& boxes,
                      bool calcInstalled);

    bool calcOffered() const { return m_calcInstalled; }
    // The application the next run uses.
    engine::ApplicationKind current() const;
    // Stores the choice; false (after one box) when the store refused it.
    bool choose(engine::ApplicationKind kind);

private:
    platform::SettingsStore& m_settings;
    platform::MessageBoxService& m_boxes;
    bool m_calcInstalled;
};

} // namespace tamblor::optionswindow
