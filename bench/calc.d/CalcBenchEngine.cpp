// A one-sheet run, pictures below each other, through the Calc client of the spreadsheet
// interface. Prints the instance's start-up time and the time per picture.
#include "bench/calc.d/BenchPictures.h"
#include "engine/calc/CalcApplicationProvider.h"

#include <QCoreApplication>
#include <cstdio>

using namespace tamblor::engine;

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    // --make-pictures DIR COUNT WIDTH HEIGHT only writes the pictures and exits, so they can be
    // made before any timing.
    if (args.size() == 6 && args[1] == "--make-pictures") {
        calcbench::makePictures(args[2], args[3].toInt(), args[4].toInt(), args[5].toInt());
        return 0;
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_calc_engine STATE_DIR PICTURE_DIR\n"
                             "       bench_calc_engine --make-pictures DIR COUNT WIDTH HEIGHT\n");
        return 2;
    }
    // Only the *.jpg files in PICTURE_DIR are inserted, in name order.
    const QStringList pictures = calcbench::picturesIn(args[2]);
    try {
        calc::CalcApplicationProvider provider(args[1]);
        auto app = provider.create();
        // The start-up time begins after create() returns and covers turning alerts off and adding
        // the workbook.
        auto start = std::chrono::steady_clock::now();
        app->setDisplayAlerts(false);
        app->workbooks()->add();
        const double startup = calcbench::millisecondsSince(start);

        start = std::chrono::steady_clock::now();
        for (const QString& path : pictures) {
            // Each picture is inserted into the active sheet and selected, and the selection is
            // then moved.
            app->activeWorkbook()->activeSheet()->pictures()->insert(path)->select();
            auto onSheet = app->activeSheet()->pictures();
            const int count = onSheet->count();
            // The first picture goes to the top; each later one is set at the top of item(count -
            // 1) plus that picture's height.
            if (count == 1) {
                app->selection()->setTop(0);
            } else {
                auto previous = onSheet->item(count - 1);
                app->selection()->setTop(previous->top() + previous->height());
            }
        }
        const double run = calcbench::millisecondsSince(start);
        std::printf("startup_ms %.1f\nper_picture_ms %.3f\n", startup, run / pictures.size());
    } catch (const AutomationError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
