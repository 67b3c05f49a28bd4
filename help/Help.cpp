/*
 * Shows the advice in an OK box as step 100 of the guarded PushButton7Click procedure.
 */
#include "help/Help.h"

#include "guard/Guard.h"
#include "platform/MessageBoxService.h"

namespace tamblor::help {

void showHelp(platform::MessageBoxService& boxes, const QString& advice) {
    guard::Guard g(guard::GuardedProcedure::PushButton7Click, boxes);
    g.line(100, [&] { boxes.ok(advice); });
}

} // namespace tamblor::help
