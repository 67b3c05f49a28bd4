#include "Help.h"

#include "guard/Guard.h"
#include "platform/MessageBoxService.h"

namespace tamblor::help {

QString helpText() {
    return QStringLiteral("The Excel file must be closed in order to insert pictures into it.");
}

void PushButton7_Click(platform::MessageBoxService& boxes) {
    guard::Guard g(guard::GuardedProcedure::PushButton7Click, boxes);
    g.line(100, [&] { boxes.ok(helpText()); });
}

} // namespace tamblor::help
