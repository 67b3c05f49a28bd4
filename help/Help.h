#pragma once

#include <QString>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::help {

// The program's one piece of advice.
QString helpText();

// What the Help button does: shows the advice, guarded.
void PushButton7_Click(platform::MessageBoxService& boxes);

} // namespace tamblor::help
