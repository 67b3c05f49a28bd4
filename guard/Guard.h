#pragma once

#include "guard/ErrorReport.h"
#include "guard/GuardedProcedure.h"

#include <QString>
#include <exception>
#include <functional>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::guard {

// The text of an exception for the error report.
QString describe(const std::exception& error);

// Runs a procedure's numbered lines. A line that throws shows one error report with the line's
// number and the procedure goes on with its next line; a condition line that throws counts as
// true, so its guarded branch runs.
class Guard {
public:
    Guard(GuardedProcedure procedure, platform::MessageBoxService& boxes)
        : m_procedure(procedure), m_boxes(boxes) {}

    // Runs one line; returns false when it threw (or the procedure has ended).
    bool line(int number, const std::function<void()>& statement);
    // Evaluates a condition line; a failing test runs the branch.
    bool test(int number, const std::function<bool()>& condition);
    // Ends the procedure: later lines do nothing.
    void end() { m_ended = true; }
    bool ended() const { return m_ended; }
    // The line that ran last; 0 before the first line.
    int currentLine() const { return m_line; }

private:
    void report(const QString& description);

    GuardedProcedure m_procedure;
    platform::MessageBoxService& m_boxes;
    int m_line = 0;
    bool m_ended = false;
};

} // namespace tamblor::guard
