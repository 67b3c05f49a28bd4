// tamblor-sheets: the built-in spreadsheet application. Started by Tamblor for each application
// instance it creates, with the instance's listening socket as an inherited descriptor.
#include "sheets/app/SheetsProcess.h"

#include <QApplication>
#include <QStringList>

namespace {

// Without a display the instance still serves automation; its window is then never seen.
void chooseDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

tamblor::sheets::app::SheetsProcess::Options parseOptions(const QStringList& arguments) {
    tamblor::sheets::app::SheetsProcess::Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--automation-fd") && i + 1 < arguments.size())
            options.automationFd = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--test-hooks"))
            options.testHooks = true;
    }
    return options;
}

} // namespace

int main(int argc, char* argv[]) {
    chooseDisplay();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamblor Sheets"));
    // The instance's lifetime decides when it ends, not its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    tamblor::sheets::app::SheetsProcess process(parseOptions(QApplication::arguments()));
    // exit(), not quit(): quitting first asks every window to close, which would put the
    // unsaved-changes question to an instance that has already decided to end.
    QObject::connect(
        &process, &tamblor::sheets::app::SheetsProcess::finished, &application,
        [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return application.exec();
}
