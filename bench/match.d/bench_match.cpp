// Pictures matched to the names of a long column, through a tamblor-sheets process: a workbook of
// ROWS codes in column A (written by the model in this process), opened in the process, matched
// against as many pictures, of which every hundredth is named after a code. Prints the milliseconds the
// match run took (names read, matched, the pictures put beside them), the opening not included.
// Usage: bench_match PROGRAM FOLDER ROWS
#include "engine/Excel1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/builtin/BuiltinApplicationProvider.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/MatchRun.h"
#include "sheets/package/XlsxStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

using namespace tamblor;

namespace {

// ROWS codes 1..ROWS in A2 down, under a heading, stored as numbers.
void writeWorkbook(const QString& path, int rows) {
    sheets::XlsxStorage storage;
    engine::inprocess::InProcessApplicationProvider provider(storage);
    auto app = provider.create();
    app->setDisplayAlerts(false);
    app->workbooks()->add();
    auto sheet = app->activeSheet();
    sheet->cells(1, 1)->setValue(QStringLiteral("Code"));
    for (int row = 2; row <= rows + 1; ++row)
        sheet->cells(row, 1)->setValue(double(row - 1));
    app->activeWorkbook()->saveAs(path);
}

// As many picture paths as rows, in reverse order: every hundredth is a file named after its
// code, the others name no code (and need not exist).
QStringList pictures(const QString& folder, int rows) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QStringList paths;
    for (int code = rows; code >= 1; --code) {
        if (code % 100 != 0) {
            paths.append(QDir(folder).filePath(QStringLiteral("other-%1.png").arg(code)));
            continue;
        }
        const QString path = QDir(folder).filePath(QStringLiteral("%1.png").arg(code));
        if (!image.save(path))
            return {};
        paths.append(path);
    }
    return paths;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication qt(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM FOLDER ROWS\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int rows = QString::fromLocal8Bit(argv[3]).toInt();
    QDir().mkpath(folder);
    const QString book = QDir(folder).filePath(QStringLiteral("codes.xlsx"));
    writeWorkbook(book, rows);
    const QStringList paths = pictures(folder, rows);

    engine::builtin::BuiltinApplicationProvider::Options options;
    options.program = QString::fromLocal8Bit(argv[1]);
    engine::builtin::BuiltinApplicationProvider provider(options);
    auto instance = provider.createInstance();
    auto& app = *instance.application;
    app.setDisplayAlerts(false);
    app.workbooks()->open(book);
    QElapsedTimer clock;
    clock.start();
    const auto result = engine::matchPicturesToNames(*app.activeSheet(), paths, {1, 2, 2});
    const double total = double(clock.nsecsElapsed()) / 1e6;
    instance.channel->call(sheets::protocol::kApplicationHandle, sheets::protocol::Member::Quit,
                           sheets::protocol::CallKind::Get, {});
    if (result.inserted != rows / 100 || result.plan.unmatched.size() != size_t(rows - rows / 100)) {
        std::fprintf(stderr, "%d pictures inserted, %zu names without one\n", result.inserted,
                     result.plan.unmatched.size());
        return 1;
    }
    std::printf("%.1f\n", total);
    return 0;
}
