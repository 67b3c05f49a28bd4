/*
 * Builds the text of an error report from a description, the procedure's location and a line
 * number, and shows it in a warning box.
 */
#include "guard/ErrorReport.h"

#include "platform/MessageBoxService.h"

namespace tamblor::guard {

QString supportAddress() {
    // The address comes from a macro the build defines; an empty definition selects the other
    // request below.
    return QStringLiteral(TAMBLOR_SUPPORT_ADDRESS);
}

QString composeErrorReport(const QString& description, GuardedProcedure procedure, int line,
                           const QString& address) {
    const QString request =
        address.isEmpty()
            ? QStringLiteral("Please send the text of this message to whoever gave you this "
                             "program.")
            : QStringLiteral("Please email screenshot of this message to ") + address;
    // The location text ends with a space, so it reads straight on into "at line"; an unknown
    // procedure adds no location.
    return description + QStringLiteral("\r\n") + locationText(procedure) +
           QStringLiteral("at line ") + QString::number(line) + QStringLiteral("\r\r") + request;
}

void showErrorReport(platform::MessageBoxService& boxes, const QString& description,
                     GuardedProcedure procedure, int line) {
    boxes.okWithCaption(composeErrorReport(description, procedure, line),
                        QStringLiteral("Application Error"), platform::MessageIcon::Warning);
}

} // namespace tamblor::guard
