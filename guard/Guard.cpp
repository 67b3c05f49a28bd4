/*
 * Runs guarded statements and conditions, turning any exception into one error report at the line
 * last set.
 */
#include "guard/Guard.h"

namespace tamblor::guard {

QString describe(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

bool Guard::line(int number, const std::function<void()>& statement) {
    if (m_ended)
        return false;
    // Set before running, so a report and currentLine() both name this line.
    m_line = number;
    try {
        statement();
        return true;
    } catch (const std::exception& error) {
        report(describe(error));
    } catch (...) {
        report(QStringLiteral("Unexpected error"));
    }
    return false;
}

bool Guard::test(int number, const std::function<bool()>& condition) {
    if (m_ended)
        return false;
    // Starts true, so a condition that throws leaves it true and the guarded branch runs.
    bool result = true;
    line(number, [&] { result = condition(); });
    return result;
}

void Guard::report(const QString& description) {
    showErrorReport(m_boxes, description, m_procedure, m_line);
}

} // namespace tamblor::guard
