// Opens a workbook through the workbook model, inserts pictures on its active sheet and saves it
// under another name: the built-in spreadsheet application's reading side of bench/open. Prints
// "open SECONDS" and "save SECONDS".
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tamblor::sheets;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_open WORKBOOK SAVED [PICTURE...]\n");
        return 2;
    }
    XlsxStorage storage;
    SheetsApplication application(storage, std::make_shared<ImageStore>());
    QElapsedTimer timer;
    timer.start();
    auto workbook = application.openWorkbook(QString::fromLocal8Bit(argv[1]));
    std::printf("open %.3f\n", timer.nsecsElapsed() / 1e9);
    for (int i = 3; i < argc; ++i)
        workbook->activeSheet()->insertPicture(QString::fromLocal8Bit(argv[i]));
    timer.restart();
    workbook->saveAs(QString::fromLocal8Bit(argv[2]));
    std::printf("save %.3f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}
