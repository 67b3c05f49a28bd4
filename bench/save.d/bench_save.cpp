// Inserts every picture of a folder into a new workbook through the workbook model, each below
// the one before, and saves it: the built-in spreadsheet application's side of bench/save.
//   bench_save PICTURE_FOLDER WORKBOOK   save the folder's pictures in a new workbook
//   bench_save --make FOLDER COUNT       write COUNT noise JPEGs of about 350 KB into FOLDER
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

using namespace tamblor::sheets;

namespace {

// Random noise hardly compresses, like photographs; the widths vary as photographs' do.
int makePictures(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage image(660 + i % 11, 500, QImage::Format_RGB32);
        QRandomGenerator random{quint32(i)};
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = 0xff000000u | (random.generate() & 0xffffffu);
        }
        const QString name = QStringLiteral("picture%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!image.save(QDir(folder).filePath(name), "JPEG", 92))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--make")
        return makePictures(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_save PICTURE_FOLDER WORKBOOK | --make FOLDER COUNT\n");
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
