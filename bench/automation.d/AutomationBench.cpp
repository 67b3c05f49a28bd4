// A one-sheet run of pictures below each other, made through a tamblor-sheets process with one
// round trip per member call, as the insert run makes them. Prints milliseconds per picture.
// Usage: bench_automation PROGRAM PICTURE_FOLDER COUNT
#include "engine/Excel1.h"
#include "engine/builtin/BuiltinApplicationProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

using namespace tamblor;

namespace {

QStringList makePictures(const QString& folder, int count) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(32 + i % 17, 24 + i % 11, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i % 360, 200, 220));
        const QString path =
            QDir(folder).filePath(QStringLiteral("p%1.png").arg(i, 4, 10, QLatin1Char('0')));
        image.save(path);
        paths << path;
    }
    return paths;
}

// The placement of one picture below the one before it, read and written as the run does.
void placeBelow(engine::SpreadsheetApplication& app) {
    const int count = app.activeSheet()->pictures()->count();
    if (count < 2)
        return;
    const double top = app.activeSheet()->pictures()->item(count - 1)->top();
    const double height = app.activeSheet()->pictures()->item(count - 1)->height();
    const double left = app.activeSheet()->pictures()->item(count - 1)->left();
    app.selection()->setTop(top + height);
    app.selection()->setLeft(left);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication qt(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM PICTURE_FOLDER COUNT\n", argv[0]);
        return 2;
    }
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    const QStringList pictures = makePictures(QString::fromLocal8Bit(argv[2]), count);

    engine::builtin::BuiltinApplicationProvider::Options options;
    options.program = QString::fromLocal8Bit(argv[1]);
    engine::builtin::BuiltinApplicationProvider provider(options);
    QElapsedTimer clock;
    clock.start();
    auto instance = provider.createInstance();
    auto& app = *instance.application;
    app.setDisplayAlerts(false);
    app.workbooks()->add();
    for (const QString& path : pictures) {
        engine::InsertAndSelectPicture(app, path);
        placeBelow(app);
    }
    app.setVisible(true);
    const double total = double(clock.nsecsElapsed()) / 1e6;
    const int inserted = app.activeSheet()->pictures()->count();
    instance.channel->call(sheets::protocol::kApplicationHandle, sheets::protocol::Member::Quit,
                           sheets::protocol::CallKind::Get, {});
    if (inserted != count) {
        std::fprintf(stderr, "only %d of %d pictures were inserted\n", inserted, count);
        return 1;
    }
    std::printf("%.4f\n", total / count);
    return 0;
}
