// The real program with a long list: starts a run and closes the main window once the run is
// half way. Exits on its own only if closing did not end the process.
//   tamblor_close_during_run PICTURE COUNT
#include "app/CaptionProgressBar.h"
#include "app/Form1.h"
#include "app/Program.h"
#include "picturelist/PictureListView.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    // The program folder is the installed one, beside tamblor-sheets.
    tamblor::app::Program program(QString::fromLocal8Bit(qgetenv("TAMBLOR_PROGRAM_FOLDER")));
    program.start();
    auto& form = program.window();
    form.Option3->click();
    form.ListView1->list().append(QStringList(args[2].toInt(), args[1]));
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form.progressValue() >= 50.0)
            form.close();
    });
    watch.start(0);
    QTimer::singleShot(0, form.PushButton2, &QPushButton::click);
    application.exec();
    return 3; // the run ended without the window closing the process
}
