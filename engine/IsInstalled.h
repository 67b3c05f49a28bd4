#pragma once

#include <QString>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::engine {

class ApplicationProvider;

// Creates an instance as a test and lets it go. Returns false after showing the diagnostic (the
// texts' notInstalled, for the provider's application) when
// none could be created; the caller then ends the program at once.
bool CheckExcelInstalled(ApplicationProvider& provider, platform::MessageBoxService& boxes);

} // namespace tamblor::engine
