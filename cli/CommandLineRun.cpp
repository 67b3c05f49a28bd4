/*
 * Carries out a command line that needs no window and turns it into an exit status. Help and
 * version print their texts to standard output and return 0. Insert hands its request to runInsert
 * and returns its status. Every other command prints the problem to standard error and returns the
 * wrong-usage status.
 */
#include "cli/CommandLineRun.h"

#include "cli/InsertCommand.h"

namespace tamblor::cli {

int runWithoutWindow(const CommandLine& line, const QString& programFolder, Console& console) {
    switch (line.command) {
    case Command::Help:
        console.out << usageText() << Qt::flush;
        return 0;
    case Command::Version:
        console.out << versionText() << Qt::flush;
        return 0;
    case Command::Insert:
        return int(runInsert(line.insert, programFolder, console));
    case Command::WrongUsage:
    case Command::Window:
        break;
    }
    console.err << "tamblor: " << line.problem << "\nTry 'tamblor --help' for more information."
                << Qt::endl;
    return int(ExitStatus::WrongUsage);
}

} // namespace tamblor::cli
