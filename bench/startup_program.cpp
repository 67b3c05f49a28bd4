// The program as main() starts it, ending as soon as its window stands idle.
#include "app/Program.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tamblor::app::Program program(QCoreApplication::applicationDirPath());
    program.start();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
