#pragma once

#include <QString>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::help {

// What the Help button does: shows the program's one piece of advice (which names the
// spreadsheet application in use), guarded.
void showHelp(platform::MessageBoxService& boxes, const QString& advice);

} // namespace tamblor::help
