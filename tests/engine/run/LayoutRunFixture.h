#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "sheets/package/XlsxStorage.h"

#include <QImage>
#include <QTemporaryDir>

#include <memory>

// The built-in application linked in, and pictures whose size in points is their size in pixels.
struct LayoutRunFixture {
    QTemporaryDir files;
    tamblor::sheets::XlsxStorage storage;
    tamblor::engine::inprocess::InProcessApplicationProvider provider{storage};
    std::shared_ptr<tamblor::engine::SpreadsheetApplication> app = provider.create();

    // A JPEG at 72 dpi.
    QString picture(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        const QString path = files.filePath(name);
        if (!image.save(path, "JPEG"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Three pictures of mixed sizes: 100 x 50, 40 x 80, 60 x 30 points.
    QStringList mixed() {
        return {picture(QStringLiteral("wide.jpg"), 100, 50),
                picture(QStringLiteral("tall.jpg"), 40, 80),
                picture(QStringLiteral("small.jpg"), 60, 30)};
    }
};
