// Writes COUNT photo-like JPEGs of about 350 KB into FOLDER, stating DPI dots per inch:
// make_photos FOLDER COUNT DPI. Random noise hardly compresses, like photographs.
#include <QDir>
#include <QImage>
#include <cstdio>
#include <random>

// Without exactly three arguments it prints the usage and exits with status 2, before any file is
// touched.
int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_photos FOLDER COUNT DPI\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // QByteArray::toInt gives 0 for text that is not a number, so a bad COUNT writes no files and
    // still exits 0.
    const int count = QByteArray(argv[2]).toInt();
    const int dpi = QByteArray(argv[3]).toInt();
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // Widths cycle through 610 to 620 pixels with the index; picture 13 is 612 x 470.
        QImage image(610 + i % 11, 470, QImage::Format_RGB32);
        // Seeding with the index makes every file's noise the same on each run.
        std::mt19937 random(i);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = 0xff000000u | (random() & 0xffffffu);
        }
        // The DPI becomes dots per metre, 96 DPI giving 96 / 0.0254 = 3779.5, rounded to 3780.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        const QString path =
            QStringLiteral("%1/photo%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        if (!image.save(path, "JPEG", 95)) {
            std::fprintf(stderr, "make_photos: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
