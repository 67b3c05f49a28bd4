#pragma once

#include "cli/CommandLine.h"
#include "cli/Console.h"

namespace tamblor::cli {

// Carries out a command line that needs no window (help, version, wrong usage, insert) and
// returns the program's exit status. The built-in application is in programFolder.
int runWithoutWindow(const CommandLine& line, const QString& programFolder, Console& console);

} // namespace tamblor::cli
