// Makes one visible run in a new Calc instance, prints the instance's pipe name and ends.
#include "engine/calc/CalcApplicationProvider.h"
#include "tests/engine/calc/CalcTestSupport.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

using namespace tamblor::engine;

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QStringList args = qapp.arguments().mid(1);
    // Ends at once, as the program does when its window closes: nothing is let go in order,
    // so Calc keeps whatever this client registered with it.
    const bool endAtOnce = args.value(0) == "--end-at-once";
    if (endAtOnce)
        args.removeFirst();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: calc_run_client [--end-at-once] STATE_DIR PICTURE...\n");
        return 2;
    }
    try {
        calc::CalcApplicationProvider provider(args.takeFirst());
        auto app = provider.create();
        app->setDisplayAlerts(false);
        app->workbooks()->add();
        for (const QString& picture : args) {
            app->activeWorkbook()->activeSheet()->pictures()->insert(picture)->select();
            auto pictures = app->activeSheet()->pictures();
            const int count = pictures->count();
            if (count == 1) {
                app->selection()->setTop(0);
            } else {
                auto previous = pictures->item(count - 1);
                app->selection()->setTop(previous->top() + previous->height());
            }
            app->setVisible(true);
        }
        std::printf("%s\n", qPrintable(calctest::calcOf(*app).session()->pipeName()));
        std::fflush(stdout);
        if (endAtOnce)
            std::_Exit(0);
    } catch (const AutomationError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
