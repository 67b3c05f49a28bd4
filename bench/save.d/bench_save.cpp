// Inserts every picture of a folder into a new workbook through the workbook model, each below
// the one before, and saves it: the built-in spreadsheet application's side of bench/save.
#include "model/SheetsApplication.h"
#include "package/XlsxStorage.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tamblor::sheets;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_save PICTURE_FOLDER WORKBOOK\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    XlsxStorage storage;
    SheetsApplication application(storage, std::make_shared<ImageStore>());
    auto workbook = application.addWorkbook();
    auto sheet = workbook->activeSheet();
    double top = 0;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        auto picture = sheet->insertPicture(folder.filePath(name));
        picture->setTop(top);
        top += picture->height();
    }
    workbook->saveAs(QString::fromLocal8Bit(argv[2]));
    return 0;
}
