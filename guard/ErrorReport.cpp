#include "ErrorReport.h"

#include "platform/MessageBoxService.h"

namespace tamblor::guard {

QString composeErrorReport(const QString& description, GuardedProcedure procedure, int line) {
    return description + QStringLiteral("\r\n") + locationText(procedure) +
           QStringLiteral("at line ") + QString::number(line) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") +
           QLatin1String(kSupportAddress);
}

void showErrorReport(platform::MessageBoxService& boxes, const QString& description,
                     GuardedProcedure procedure, int line) {
    boxes.okWithCaption(composeErrorReport(description, procedure, line),
                        QStringLiteral("Application Error"), platform::MessageIcon::Warning);
}

} // namespace tamblor::guard
