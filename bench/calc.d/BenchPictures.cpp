/*
 * Creates and lists the benchmark's JPEG pictures. Each has its own hue and 24 rectangles placed
 * by its index, so no two files are alike.
 */
#include "bench/calc.d/BenchPictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace calcbench {

QStringList makePictures(const QString& folder, int count, int width, int height) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
        QPainter painter(&image);
        for (int k = 0; k < 24; ++k)
            painter.fillRect((k * 97 + i * 13) % width, (k * 61 + i * 7) % height, width / 8,
                             height / 12, QColor::fromHsv((i * 11 + k * 29) % 360, 200, 120));
        // The painter is ended before the image is saved.
        painter.end();
        // 3780 dots per metre is about 96 DPI.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        // Three-digit zero padding keeps name order equal to creation order up to photo999, and
        // picturesIn relies on this by sorting by name.
        const QString path =
            QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        image.save(path, "JPEG", 85);
        paths << path;
    }
    return paths;
}

QStringList picturesIn(const QString& folder) {
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name))
        paths << QDir(folder).filePath(name);
    return paths;
}

} // namespace calcbench
