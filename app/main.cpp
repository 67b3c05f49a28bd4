// Starts Tamblor: the window, or a run from the command line. The program folder is the folder
// of this executable.
#include "app/Program.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineRun.h"
#include "cli/DisplayCheck.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QStringList arguments;
    // Arguments after the program name, decoded in the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const tamblor::cli::CommandLine line = tamblor::cli::parseCommandLine(arguments);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Command-line runs need no display, so they get only a QCoreApplication. The console is told
    // whether stderr is a terminal.
    if (line.command != tamblor::cli::Command::Window) {
        QCoreApplication core(argc, argv);
        tamblor::cli::Console console{out, err, ::isatty(STDERR_FILENO) == 1};
        return tamblor::cli::runWithoutWindow(line, QCoreApplication::applicationDirPath(),
                                              console);
    }
    // Checked before QApplication is constructed, so a missing display ends with a message and
    // exit code 1.
    if (const QString problem =
            tamblor::cli::displayProblem(QProcessEnvironment::systemEnvironment());
        !problem.isEmpty()) {
        err << problem << Qt::endl;
        return 1;
    }
    QApplication application(argc, argv);
    // program is declared after application, so it is destroyed while the QApplication still
    // exists.
    tamblor::app::Program program(QCoreApplication::applicationDirPath());
    program.start();
    return application.exec();
}
