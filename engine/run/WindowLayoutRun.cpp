/*
 * Runs the window's insert with layout options. After the plain run's refusal text and
 * running-instance check, it reads the list and opens the target workbook, or adds a new one, in a
 * new spreadsheet instance. It then hands the paths to the per-file or single-sheet layout, with a
 * callback that drives progress and stop. The run object keeps the application, workbook and
 * result across layOut, showApplication and report, so even after an automation error the
 * application is visible and the window is reset.
 */
#include "engine/run/WindowLayoutRun.h"

#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/run/InsertRun.h"
#include "engine/run/RunWindow.h"
#include "platform/MessageBoxService.h"
#include "platform/StopRequest.h"
#include "sheets/protocol/CellReference.h"

namespace tamblor::engine {

using pictureoptions::CaptionPlace;
using pictureoptions::FilePlacement;

namespace {

// The run's own boxes, beyond those it shares with the plain run.
const QString kRefusedPictures = QStringLiteral("These pictures could not be inserted:\n%1");
const QString kRefusedNames = QStringLiteral("These sheet names were refused:\n%1");
const QString kRunFailed = QStringLiteral("The run ended early: %1");

// One line per item: the fileNameOf form of the path, then ": " and the reason.
QString listed(const QList<std::pair<QString, QString>>& items) {
    QStringList lines;
    for (const auto& [what, why] : items)
        lines.append(QStringLiteral("%1: %2").arg(fileNameOf(what), why));
    return lines.join(QLatin1Char('\n'));
}

class WindowLayoutRun {
public:
    WindowLayoutRun(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes, const platform::StopRequest& stop,
                    const pictureoptions::PictureOptions& options)
        : m_w(window), m_provider(provider), m_boxes(boxes), m_stop(stop), m_options(options) {}

    // Refusals return before the window is marked busy. From setBusy(true) on, success and
    // automation error alike show the application and reset busy and progress, then give either
    // the one failure box or the report.
    void run() {
        if (const QString refusal = runRefusalText(m_w); !refusal.isEmpty()) {
            m_boxes.ok(refusal);
            return;
        }
        if (WarnIfExcelRunning(m_provider, m_boxes))
            return;
        m_w.setBusy(true);
        QString failure;
        try {
            layOut();
        } catch (const AutomationError& error) {
            failure = error.description();
        }
        showApplication();
        m_w.setBusy(false);
        m_w.setProgressValue(0);
        m_w.setProgressText(QStringLiteral("Progress Bar"));
        if (!failure.isEmpty())
            m_boxes.ok(kRunFailed.arg(failure));
        else
            report();
        bringWorkbookToFront(m_book);
    }

private:
    // The list is copied once, so progress texts and the stop count use the same paths even if the
    // window's list changes while the run yields. m_perFile is set before showProgress(0), which
    // uses it.
    void layOut() {
        for (int i = 1, count = m_w.entryCount(); i <= count; ++i)
            m_paths.append(m_w.entryText(i));
        const LayoutRunOptions options = windowLayoutOptions(m_w, m_options);
        m_perFile = !m_w.oneSheet();
        if (m_w.intoTargetFile()) {
            m_app = OpenWorkbookInNewExcel(m_provider, m_w.targetText());
            m_app->setDisplayAlerts(false);
            m_book = m_app->activeWorkbook();
        } else {
            m_app = m_provider.create();
            m_app->setDisplayAlerts(false);
            m_book = m_app->workbooks()->add();
        }
        showProgress(0);
        int done = 0;
        // Lets the window repaint, then returns false once a stop is requested, without counting.
        // Otherwise it counts one more picture and shows the next one's name.
        const auto yield = [&] {
            m_w.yield();
            if (m_stop.requested())
                return false;
            showProgress(++done);
            return true;
        };
        m_result = m_perFile ? layOutSheetPerFile(*m_app, m_paths, options, yield)
                             : layOutPictures(*m_book->activeSheet(), m_paths, options, yield);
    }

    // Before the picture that follows `done` others; one sheet per file takes them from the last.
    void showProgress(int done) {
        // With 4 paths and 1 done, the bar reads 25 and names paths[1], or paths[2] (4 − 1 − 1)
        // for one sheet per file. Once done reaches the count nothing changes, so the last name
        // stays.
        const auto count = int(m_paths.size());
        if (done >= count)
            return;
        const QString& path = m_paths[m_perFile ? count - 1 - done : done];
        m_w.setProgressValue(double(done) / count * 100.0);
        m_w.setProgressText(QStringLiteral("Processing: ") + fileNameOf(path));
        m_w.yield();
    }

    // What was made stays with the user, also after a failure.
    void showApplication() {
        // No application exists when the failure came before one was made.
        if (!m_app)
            return;
        try {
            m_app->setVisible(true);
        } catch (const AutomationError&) {
            // Gone: the failure that ended the run says so.
        }
    }

    void report() {
        if (!m_result.refused.isEmpty())
            m_boxes.ok(kRefusedPictures.arg(listed(m_result.refused)));
        if (!m_result.unnamed.isEmpty())
            m_boxes.ok(kRefusedNames.arg(listed(m_result.unnamed)));
        if (!m_result.occupied.isEmpty())
            m_boxes.ok(occupiedCaptionsText(m_result.occupied));
        // The stop text counts inserted pictures against the whole list.
        if (m_stop.requested())
            m_boxes.ok(stoppedRunText(m_result.inserted, int(m_paths.size())));
        else
            m_boxes.ok(QStringLiteral("Done."));
    }

    RunWindow& m_w;
    ApplicationProvider& m_provider;
    platform::MessageBoxService& m_boxes;
    const platform::StopRequest& m_stop;
    const pictureoptions::PictureOptions& m_options;
    QStringList m_paths;
    std::shared_ptr<Workbook> m_book;
    bool m_perFile = false;
    std::shared_ptr<SpreadsheetApplication> m_app;
    LayoutRunResult m_result;
};

// Into a target file, the options' placement decides and the window's buttons are ignored.
// Otherwise below wins over right when both are set, and neither gives stacked.
layout::Flow windowFlow(RunWindow& window, FilePlacement intoFile) {
    if (window.intoTargetFile()) {
        switch (intoFile) {
        case FilePlacement::Right:
            return layout::Flow::Right;
        case FilePlacement::Below:
            return layout::Flow::Below;
        case FilePlacement::Stacked:
            break;
        }
        return layout::Flow::Stacked;
    }
    if (window.belowEachOther())
        return layout::Flow::Below;
    if (window.toTheRight())
        return layout::Flow::Right;
    return layout::Flow::Stacked;
}

} // namespace

bool needsLayoutRun(const pictureoptions::PictureOptions& options) {
    // True as soon as any layout field differs from a default-constructed LayoutOptions.
    return options.layout != pictureoptions::LayoutOptions{};
}

LayoutRunOptions windowLayoutOptions(RunWindow& window,
                                     const pictureoptions::PictureOptions& options) {
    const pictureoptions::LayoutOptions& layout = options.layout;
    LayoutRunOptions run;
    run.request.flow = windowFlow(window, layout.intoFile);
    run.request.wrap = layout.wrap;
    run.request.gap = layout.gap.points();
    run.request.cellPerPicture = layout.cellPerPicture;
    run.request.caption = layout.caption == CaptionPlace::Right   ? layout::Caption::Right
                          : layout.caption == CaptionPlace::Below ? layout::Caption::Below
                                                                  : layout::Caption::None;
    // A start cell that does not parse makes the run start at the active cell instead.
    if (const auto cell = sheets::protocol::parseCellReference(layout.startCell))
        run.request.start = {cell->row, cell->column};
    else
        run.startAtActiveCell = true;
    run.link = layout.captionLink;
    run.size = options.size;
    run.upright = options.upright;
    run.tidySheetNames = layout.tidySheetNames;
    return run;
}

void insertPicturesLaidOut(RunWindow& window, ApplicationProvider& provider,
                           platform::MessageBoxService& boxes, const platform::StopRequest& stop,
                           const pictureoptions::PictureOptions& options) {
    WindowLayoutRun(window, provider, boxes, stop, options).run();
}

// Chooses on the options alone; the layout run checks the window itself.
void startInsertRun(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes, const platform::StopRequest& stop,
                    const pictureoptions::PictureOptions& options) {
    if (needsLayoutRun(options))
        insertPicturesLaidOut(window, provider, boxes, stop, options);
    else
        insertPictures(window, provider, boxes, stop, options);
}

} // namespace tamblor::engine
