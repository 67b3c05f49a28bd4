// Opens a workbook in the built-in application's model and window (offscreen), then pages
// through its first sheet from top to bottom, painting each screen. Prints the time to open,
// the first paint, and the mean and slowest paint of a page.
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "sheets/window/ScriptedSheetsDialogs.h"
#include "sheets/window/SheetView.h"
#include "sheets/window/WorkbookWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>
#include <ctime>

using namespace tamblor::sheets;

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_cells WORKBOOK\n");
        return 2;
    }
    XlsxStorage storage;
    SheetsApplication sheets(storage, std::make_shared<ImageStore>());
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    auto book = sheets.openWorkbook(QString::fromLocal8Bit(argv[1]));
    const double openMs = timer.nsecsElapsed() / 1e6;
    const double openCpuMs = double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
    window::ScriptedSheetsDialogs dialogs;
    window::WorkbookWindow window(sheets, dialogs);
    window.resize(1280, 900);
    window.show();
    window.refresh();
    window::SheetView& view = window.sheetView();
    timer.restart();
    // Grabbing paints the viewport now, whether or not a display shows it.
    const QSize shown = view.viewport()->grab().size();
    const double firstPaintMs = timer.nsecsElapsed() / 1e6;
    QScrollBar* bar = view.verticalScrollBar();
    double total = 0, slowest = 0;
    int pages = 0;
    for (int at = 0; at < bar->maximum(); at += bar->pageStep(), ++pages) {
        timer.restart();
        bar->setValue(at);
        view.viewport()->grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        slowest = std::max(slowest, ms);
    }
    std::printf("cells: %zu in %d rows\n", book->sheet(1)->cells().cellCount(),
                book->sheet(1)->cells().lastRow() + 1);
    std::printf("open: %.0f ms (%.0f ms of processor time)\nfirst paint of %dx%d: %.1f ms\n"
                "pages: %d, paint mean %.2f ms, slowest %.2f ms\n",
                openMs, openCpuMs, shown.width(), shown.height(), firstPaintMs, pages,
                pages ? total / pages : 0.0, slowest);
    return 0;
}
