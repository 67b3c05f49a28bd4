/*
 * Runs the window's insert in matching mode. The window is checked for a target file and a
 * non-empty list, and the match options are turned into a column request. After the
 * running-instance warning, the target workbook opens in a new instance, where each picture is
 * matched to its name on the chosen sheet. Progress and stop go through one callback. Every
 * outcome (a stop, the match report, refused pictures or an automation error) ends in a single box
 * after the window is reset.
 */
#include "engine/run/WindowMatchRun.h"

#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/run/InsertRun.h"
#include "engine/run/MatchRun.h"
#include "engine/run/RunWindow.h"
#include "platform/MessageBoxService.h"
#include "platform/StopRequest.h"

namespace tamblor::engine {

namespace {

// The window's own refusals, in the plain run's words; empty when the run may start.
QString refusal(RunWindow& window) {
    if (window.targetText().trimmed().isEmpty())
        return QStringLiteral("You forgot to select output file to insert images.");
    if (!ordinaryFileExists(window.targetText()))
        return QStringLiteral("Output file to insert images not found.");
    if (window.entryCount() == 0)
        return QStringLiteral("No files added.");
    return QString();
}

// Refuses a column that does not parse, a first row below 1, or the same column for names and
// pictures. For example, names "B" and pictures "B" give nullopt and the caller's two-columns box.
std::optional<MatchRequest> requestOf(const pictureoptions::MatchOptions& options) {
    const auto names = match::columnNumber(options.nameColumn);
    const auto pictures = match::columnNumber(options.pictureColumn);
    if (!names || !pictures || options.firstRow < 1 || *names == *pictures)
        return std::nullopt;
    return MatchRequest{*names, options.firstRow, *pictures};
}

// The sheet the options name (any letter case), or the active one when they name none.
std::shared_ptr<Sheet> chosenSheet(SpreadsheetApplication& app, const QString& name) {
    if (name.trimmed().isEmpty())
        return app.activeSheet();
    const auto sheets = app.activeWorkbook()->sheets();
    for (int i = 1, count = sheets->count(); i <= count; ++i) {
        auto sheet = sheets->item(i);
        if (sheet->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return sheet;
    }
    // Thrown as AutomationError so the run's catch turns a missing sheet into the report box.
    throw AutomationError(QStringLiteral("The workbook has no sheet named \"%1\".").arg(name));
}

QString refusedText(const QList<std::pair<QString, QString>>& refused) {
    QString text;
    // Each entry starts with a newline so the list follows the match report's text directly.
    for (const auto& [path, reason] : refused)
        text += QStringLiteral("\n%1: %2").arg(fileNameOf(path), reason);
    return text;
}

} // namespace

void matchPicturesInTargetFile(RunWindow& window, ApplicationProvider& provider,
                               platform::MessageBoxService& boxes,
                               const platform::StopRequest& stop,
                               const pictureoptions::PictureOptions& pictureOptions) {
    if (const QString refused = refusal(window); !refused.isEmpty())
        return boxes.ok(refused);
    const pictureoptions::MatchOptions& options = pictureOptions.match;
    const auto request = requestOf(options);
    if (!request)
        return boxes.ok(QStringLiteral("The names' column \"%1\" and the pictures' column \"%2\" "
                                       "must be two different columns (A to XFD).")
                            .arg(options.nameColumn, options.pictureColumn));
    if (WarnIfExcelRunning(provider, boxes))
        return;
    QStringList paths;
    for (int i = 1, count = window.entryCount(); i <= count; ++i)
        paths.append(window.entryText(i));
    window.setBusy(true);
    QString report;
    std::shared_ptr<Workbook> book;
    try {
        const auto app = OpenWorkbookInNewExcel(provider, window.targetText());
        app->setDisplayAlerts(false);
        book = app->activeWorkbook();
        int total = 0;
        const auto result =
            matchPicturesToNames(*chosenSheet(*app, options.sheet), paths, *request, pictureOptions,
                                 [&](int done, int matched) {
                                     // Remembers the latest matched count for the stop text.
                                     // Progress is done over matched, so 3 of 12 reads 25, and
                                     // returning false once a stop is requested ends matching.
                                     total = matched;
                                     window.setProgressValue(100.0 * done / matched);
                                     window.yield();
                                     return !stop.requested();
                                 });
        // Made visible before the report is built, so what was inserted stays on screen. On an
        // automation error, the catch keeps only its description as the report.
        app->setVisible(true);
        if (stop.requested())
            report = stoppedRunText(result.inserted, total) + QLatin1Char('\n');
        report += match::matchReportText(result.plan, paths, options.nameColumn.toUpper(),
                                         options.pictureColumn.toUpper()) +
                  refusedText(result.refused);
    } catch (const AutomationError& error) {
        report = error.description();
    }
    window.setBusy(false);
    window.setProgressValue(0);
    window.setProgressText(QStringLiteral("Progress Bar"));
    boxes.ok(report);
    bringWorkbookToFront(book);
}

} // namespace tamblor::engine
