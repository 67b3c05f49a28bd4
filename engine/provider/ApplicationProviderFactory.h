#pragma once

#include "engine/SpreadsheetApplication.h"

#include <QString>
#include <memory>

namespace tamblor::platform {
class SettingsStore;
}

namespace tamblor::engine {

// The implementations that the class name "Excel.Application" can stand for.
enum class ApplicationKind { Builtin, Calc };

// Reads the setting "SpreadsheetApplication": "builtin" or "calc" (any case); missing, empty or
// anything else leaves the choice to the machine: Calc when its client is built in and soffice
// is installed, otherwise the built-in application.
ApplicationKind resolveApplicationKind(platform::SettingsStore& settings);
ApplicationKind resolveApplicationKind(const QString& setting, bool calcAvailable);

// Whether the Calc client is part of this build and soffice is installed.
bool calcAvailable();

// The provider for "Excel.Application", decided now from the setting. The built-in application
// is the tamblor-sheets program in programFolder.
std::unique_ptr<ApplicationProvider> makeApplicationProvider(platform::SettingsStore& settings,
                                                             const QString& programFolder);
// The provider for one implementation, whatever the setting says.
std::unique_ptr<ApplicationProvider> makeApplicationProvider(ApplicationKind kind,
                                                             const QString& programFolder);

} // namespace tamblor::engine
