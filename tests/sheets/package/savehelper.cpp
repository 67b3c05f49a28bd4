// Builds a workbook of large, distinct BMP pictures and saves it, announcing the save on
// stdout, so that a test can kill it in the middle of writing.
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tamblor::sheets;

namespace {

// Makes an uncompressed 24-bit BMP filled with pseudo-random bytes from seed, so the pictures
// compress poorly and each seed gives different content. Rows are width*3 bytes with no padding,
// which suits widths like 1024 where that is a multiple of 4.
QByteArray noiseBmp(int width, int height, quint32 seed) {
    const int rowBytes = width * 3;
    const quint32 pixels = quint32(rowBytes * height);
    // The 54 bytes are the 14-byte file header plus the 40-byte info header.
    QByteArray bmp(54 + qsizetype(pixels), Qt::Uninitialized);
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, quint32(bmp.size())), put32(6, 0), put32(10, 54), put32(14, 40);
    put32(18, quint32(width)), put32(22, quint32(height));
    put32(26, 1 | (24 << 16)), put32(30, 0), put32(34, pixels), put32(38, 3780), put32(42, 3780);
    put32(46, 0), put32(50, 0);
    // The seed is mixed first, then xorshift steps supply one byte per pixel byte.
    quint32 state = seed * 2654435761u + 1;
    for (quint32 i = 0; i < pixels; ++i) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        bmp[54 + qsizetype(i)] = char(state);
    }
    return bmp;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // COUNT is the number of pictures to insert and TARGET the path to save to. A wrong argument
    // count exits with 2.
    if (argc != 3) {
        std::fprintf(stderr, "usage: savehelper COUNT TARGET\n");
        return 2;
    }
    XlsxStorage storage;
    SheetsApplication application(storage, std::make_shared<ImageStore>());
    auto workbook = application.addWorkbook();
    auto sheet = workbook->activeSheet();
    // Each 1024 by 1024 picture is just over 3 MB, so a count such as 24 makes the save long
    // enough to be killed midway.
    for (int i = 0; i < QByteArray(argv[1]).toInt(); ++i) {
        auto picture = sheet->insertPicture(
            application.images().captureBytes(noiseBmp(1024, 1024, quint32(i))),
            QStringLiteral("noise%1.bmp").arg(i));
        // Each picture is placed 800 lower than the one before.
        picture->setTop(i * 800.0);
    }
    // Flushing sends the saving line to the parent before the save starts, so the parent's read
    // can time the kill.
    std::printf("saving\n");
    std::fflush(stdout);
    workbook->saveAs(QString::fromLocal8Bit(argv[2]));
    std::printf("saved\n");
    return 0;
}
