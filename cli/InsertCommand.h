#pragma once

#include "cli/CommandLine.h"
#include "cli/Console.h"

#include <QString>

namespace tamblor::cli {

// The exit statuses of "tamblor insert".
enum class ExitStatus : int {
    AllInserted = 0,
    SomeNotInserted = 1,
    WrongUsage = 2,
    WorkbookFailed = 3,
};

// Runs "tamblor insert": collects the pictures, runs the window's insert run with a console run
// window and console message boxes against the chosen application, and writes the workbook
// (with --application none always; with builtin or calc when --output is given). The built-in
// application is tamblor-sheets in programFolder.
ExitStatus runInsert(const InsertRequest& request, const QString& programFolder, Console& console);

} // namespace tamblor::cli
