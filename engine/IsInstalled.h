#pragma once

#include <QString>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::engine {

class ApplicationProvider;

// The diagnostic shown when no spreadsheet application instance can be created.
QString notInstalledText();

// Creates an instance as a test and lets it go. Returns false after showing the diagnostic when
// none could be created; the caller then ends the program at once.
bool CheckExcelInstalled(ApplicationProvider& provider, platform::MessageBoxService& boxes);

} // namespace tamblor::engine
