// Wires the real services into the main window and starts the program.
#include "app/Form1.h"
#include "platform/ClockRandomSource.h"
#include "platform/QtDesktopService.h"
#include "platform/QtDialogService.h"
#include "platform/QtMessageBoxService.h"
#include "platform/QtSettingsStore.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString programFolder = QCoreApplication::applicationDirPath();

    tamblor::platform::QtMessageBoxService boxes;
    tamblor::platform::QtDialogService dialogs;
    tamblor::platform::QtDesktopService desktop;
    tamblor::platform::ClockRandomSource random;
    tamblor::platform::QtSettingsStore settings(
        tamblor::platform::QtSettingsStore::defaultFilePath());

    const auto endProgram = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    tamblor::app::Form1 form({boxes, dialogs, desktop, random, settings, programFolder,
                              [] { return true; }, [] {}, endProgram});
    boxes.setParent(&form);
    dialogs.setParent(&form);
    form.Form_Load();
    form.show();
    return application.exec();
}
