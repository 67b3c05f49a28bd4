#pragma once

#include "guard/GuardedProcedure.h"

#include <QString>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::guard {

// Where users send the screenshot of an error report, as the build sets it; empty when the build
// names no address.
QString supportAddress();

// The report's text: description, CR LF, location, "at line N", CR, CR, the request: to e-mail a
// screenshot to the support address, or without one, to send the text to whoever gave the user
// the program.
QString composeErrorReport(const QString& description, GuardedProcedure procedure, int line,
                           const QString& address = supportAddress());

// Shows the report in the "Application Error" box with the warning icon.
void showErrorReport(platform::MessageBoxService& boxes, const QString& description,
                     GuardedProcedure procedure, int line);

} // namespace tamblor::guard
