#pragma once

#include "cli/CommandLine.h"
#include "cli/CommandLineRun.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/run/InsertRun.h"
#include "engine/run/RunWindow.h"
#include "pictureoptions/PictureOptions.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/StopRequest.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

// Helpers of the command line's tests: pictures made on the spot, a run of "tamblor insert" in
// this process, the window's run over the same list, and workbooks read back.
namespace tamblor::testing {

struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

// "tamblor ARGUMENTS" in this process, with standard error a terminal or not, the built-in
// application in programFolder.
inline CliResult runCli(const QStringList& arguments, bool terminal = false,
                        const QString& programFolder = QStringLiteral(TAMBLOR_PROGRAM_FOLDER)) {
    CliResult result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    cli::Console console{out, err, terminal};
    result.status = cli::runWithoutWindow(cli::parseCommandLine(arguments), programFolder, console);
    out.flush();
    err.flush();
    return result;
}

// A picture file of one colour: pixels and dots per inch as given.
inline QString makePicture(const QString& path, int width, int height, int dpi,
                           const char* format) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((width * 7 + height) % 360, 200, 200));
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.save(path, format);
    return path;
}

// The pictures of the folder "pics" below `root` that the command-line tests insert: three at its
// top, three in sub-folders, of mixed sizes, resolutions and formats.
inline void makePictureFolder(const QString& root) {
    makePicture(root + "/pics/a.png", 40, 30, 96, "PNG");
    makePicture(root + "/pics/b.jpg", 72, 36, 72, "JPEG");
    makePicture(root + "/pics/c.bmp", 20, 50, 144, "BMP");
    makePicture(root + "/pics/sub/d.png", 33, 17, 96, "PNG");
    makePicture(root + "/pics/sub/f.JPG", 50, 60, 300, "JPEG");
    makePicture(root + "/pics/sub/deeper/e.jpg", 90, 10, 96, "JPEG");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window as the run reads it, set as a user would set it for a placement.
class WindowOptions final : public engine::RunWindow {
public:
    WindowOptions(cli::Placement placement, QString target, QStringList entries)
        : m_placement(placement), m_target(std::move(target)), m_entries(std::move(entries)) {}
    bool toTheRight() override { return m_placement == cli::Placement::Right; }
    bool belowEachOther() override { return m_placement == cli::Placement::Below; }
    bool intoTargetFile() override { return !m_target.isEmpty(); }
    bool oneSheet() override { return m_placement != cli::Placement::Sheets; }
    QString targetText() override { return m_target; }
    int entryCount() override { return int(m_entries.size()); }
    QString entryText(int index) override { return m_entries.at(index - 1); }
    void setBusy(bool) override {}
    void setProgressValue(double) override {}
    void setProgressText(const QString&) override {}
    void yield() override {}

private:
    cli::Placement m_placement;
    QString m_target;
    QStringList m_entries;
};

// A picture where a workbook has it.
struct Placed {
    QString sheet;
    QString name;
    double left, top, width, height;
    sheets::PictureFrame frame = {};
};

inline QList<Placed> placedIn(const sheets::WorkbookModel& workbook) {
    QList<Placed> all;
    for (const auto& sheet : workbook.sheets()) {
        for (const auto& picture : sheet->pictures())
            all.append({sheet->name(), picture->name(), picture->left(), picture->top(),
                        picture->width(), picture->height(), picture->frame()});
    }
    return all;
}

// The pictures of a workbook file, read by the package reader.
inline QList<Placed> placedInFile(const QString& path) {
    sheets::XlsxStorage storage;
    sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
    return placedIn(*application.openWorkbook(path));
}

// The window's run over the list, in the built-in application's model linked in; the workbook it
// leaves is handed to `inspect` while it is still open.
inline void windowRun(cli::Placement placement, const QString& target, const QStringList& list,
                      const std::function<void(sheets::WorkbookModel&)>& inspect,
                      const pictureoptions::PictureOptions& options = {}) {
    sheets::XlsxStorage storage;
    engine::inprocess::InProcessApplicationProvider provider(storage);
    platform::ScriptedMessageBoxService boxes;
    WindowOptions window(placement, target, list);
    const platform::StopRequest never;
    engine::insertPictures(window, provider, boxes, never, options);
    inspect(*provider.newestModel()->activeWorkbook());
}

} // namespace tamblor::testing
