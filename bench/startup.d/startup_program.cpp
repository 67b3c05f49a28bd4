// The program as main() starts it, ending as soon as its window stands idle. Its one argument is
// the program folder (the executables and the files they look for beside themselves).
#include "app/Program.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_startup_program PROGRAM_FOLDER\n");
        return 2;
    }
    tamblor::app::Program program(QString::fromLocal8Bit(argv[1]));
    program.start();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
