#pragma once

#include "GuardedProcedure.h"

#include <QString>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::guard {

// Where users send the screenshot of an error report.
inline constexpr char kSupportAddress[] = "support@tamblor.example";

// The report's text: description, CR LF, location, "at line N", CR, CR, the request.
QString composeErrorReport(const QString& description, GuardedProcedure procedure, int line);

// Shows the report in the "Application Error" box with the warning icon.
void showErrorReport(platform::MessageBoxService& boxes, const QString& description,
                     GuardedProcedure procedure, int line);

} // namespace tamblor::guard
