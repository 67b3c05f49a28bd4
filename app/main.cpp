// Starts Tamblor: the program folder is the folder of this executable.
#include "app/Program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tamblor::app::Program program(QCoreApplication::applicationDirPath());
    program.start();
    return application.exec();
}
