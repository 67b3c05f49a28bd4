/*
 * Runs the insert command from the command line. It checks the starting workbook, collects the
 * pictures, then picks one of three runs: matching pictures to names in a column, laying them out,
 * or the window's insert run. Each run goes through an ObservedProvider that records refusals and
 * failures; the insert and layout runs also call prepareWorkbook through its ready hook once a
 * workbook exists. Afterwards the workbook is saved where asked, a summary goes to standard error,
 * and the exit status is chosen. m_inProcess lets the in-process model be prepared and saved
 * directly, and m_wrongSheet turns a missing sheet into wrong usage.
 */
#include "cli/InsertCommand.h"

#include "cli/ConsoleMessageBoxService.h"
#include "cli/ConsoleRunWindow.h"
#include "cli/ObservedProvider.h"
#include "cli/PictureCollection.h"
#include "engine/run/LayoutRun.h"
#include "sheets/protocol/CellReference.h"

#include "engine/AutomationError.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/prepare/PreparingProvider.h"
#include "engine/provider/ApplicationProviderFactory.h"
#include "engine/run/InsertRun.h"
#include "engine/run/MatchRun.h"
#include "platform/StopRequest.h"
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::cli {

using sheets::protocol::parseCellReference;

namespace {

using engine::AutomationError;

// Why the workbook to start from cannot be read; empty when it can.
QString unreadableReason(const QString& path) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, so a path that is not a regular file is
    // turned away by fstat rather than holding up the command. The descriptor is held only long
    // enough to test readability and type.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // errno's text becomes the reason, e.g. "No such file or directory" or "Permission denied".
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat info {};
    // A directory or device can open here but is refused; a failed fstat also counts as not
    // regular.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? QString() : QStringLiteral("not a regular file");
}

class InsertCommand {
public:
    // The --into and --output paths are made absolute once, against the current directory, so
    // later messages and the save target name the same file the run opened.
    InsertCommand(const InsertRequest& request, const QString& programFolder, Console& console)
        : m_request(request), m_programFolder(programFolder), m_console(console),
          m_boxes(console, request.quiet) {
        m_boxes.setApplicationTitle(QStringLiteral("Tamblor"));
        if (!m_request.into.isEmpty())
            m_request.into = QFileInfo(m_request.into).absoluteFilePath();
        if (!m_request.output.isEmpty())
            m_request.output = QFileInfo(m_request.output).absoluteFilePath();
    }

    // The workbook is checked before any folder is scanned, so a bad --into fails with
    // WorkbookFailed before any work is done. Unusable picture paths are printed but do not stop
    // the remaining pictures.
    ExitStatus run() {
        m_clock.start();
        if (!m_request.into.isEmpty()) {
            if (const QString reason = unreadableReason(m_request.into); !reason.isEmpty())
                return fail(ExitStatus::WorkbookFailed,
                            QStringLiteral("cannot read %1: %2").arg(m_request.into, reason));
            // The window's run takes no hidden workbook; neither does the command line.
            if (!engine::ordinaryFileExists(m_request.into))
                return fail(ExitStatus::WorkbookFailed,
                            QStringLiteral("cannot use %1: its name begins with \".\" (a hidden "
                                           "file)")
                                .arg(m_request.into));
        }
        const CollectedPictures collected =
            collectPictures(m_request.paths, m_request.extensions, m_boxes);
        for (const QString& problem : collected.problems)
            m_console.err << "tamblor: " << problem << Qt::endl;
        // Each unusable path counts as a failure, so a run that inserts everything else still
        // exits with SomeNotInserted.
        m_failures = int(collected.problems.size());
        // If nothing was collected, e.g. every path was missing, the command ends here before any
        // application starts.
        if (collected.pictures.isEmpty())
            return fail(ExitStatus::SomeNotInserted, QStringLiteral("no pictures to insert"));
        return insert(collected.pictures);
    }

private:
    // Prints one prefixed line to standard error and passes the status through, so callers can
    // report and return in one statement.
    ExitStatus fail(ExitStatus status, const QString& message) {
        m_console.err << "tamblor: " << message << Qt::endl;
        return status;
    }

    // Builtin and Calc go through the factory. None falls through to the in-process provider built
    // on m_storage, and m_inProcess is set only in that case; prepareWorkbook and save rely on
    // that. The caller's local provider owns the object, so the raw pointer is valid only while
    // that run is in progress.
    std::unique_ptr<engine::ApplicationProvider> makeProvider() {
        switch (m_request.application) {
        case ApplicationChoice::Builtin:
            return engine::makeApplicationProvider(engine::ApplicationKind::Builtin,
                                                   m_programFolder);
        case ApplicationChoice::Calc:
            return engine::makeApplicationProvider(engine::ApplicationKind::Calc, m_programFolder);
        case ApplicationChoice::None:
            break;
        }
        auto inProcess =
            std::make_unique<engine::inprocess::InProcessApplicationProvider>(m_storage);
        m_inProcess = inProcess.get();
        return inProcess;
    }

    // --match wins over layout options, and the window's insert run is the fallback. The checks
    // after the run go from the most basic failure to the least: a wrong sheet, then an
    // application that never started, then a workbook that never opened. Only after those are
    // refused pictures listed and the workbook saved.
    ExitStatus insert(const QStringList& pictures) {
        if (!m_request.match.isEmpty())
            return insertMatched(pictures);
        if (m_request.laidOut())
            return insertLaidOut(pictures);
        const auto provider = makeProvider();
        // Pictures the application is refused name their original file: the record sees the
        // run's paths, the application the prepared files.
        engine::PreparingProvider preparing(*provider, pictures, m_request.pictureOptions.shrink);
        RunRecord record;
        ObservedProvider observed(
            preparing, record,
            {[this](engine::SpreadsheetApplication&) { prepareWorkbook(); },
             // What the run reports after this follows from it; the one line below says it.
             [this] { m_boxes.mute(); }});
        ConsoleRunWindow window(m_request, pictures, m_console);
        // The command line has no stop button, so the run gets a request that is never set.
        const platform::StopRequest never;
        engine::insertPictures(window, observed, m_boxes, never, m_request.pictureOptions);
        // chooseSheet throws from inside the ready hook, which the workbook wrapper records as
        // workbookFailure, so that text carries the missing-sheet message.
        if (m_wrongSheet)
            return fail(ExitStatus::WrongUsage, *record.workbookFailure);
        if (record.applicationFailure)
            return fail(ExitStatus::WorkbookFailed,
                        QStringLiteral("cannot start the spreadsheet application: ") +
                            *record.applicationFailure);
        if (record.workbookFailure) {
            const QString which =
                m_request.into.isEmpty() ? QStringLiteral("a new workbook") : m_request.into;
            return fail(ExitStatus::WorkbookFailed,
                        QStringLiteral("cannot open %1: %2").arg(which, *record.workbookFailure));
        }
        for (const RefusedPicture& refused : std::as_const(record.refused))
            m_console.err << "tamblor: " << refused.path << ": " << refused.reason << Qt::endl;
        // This must run before save so that the moved pictures are the ones written.
        startAtTheCellGiven();
        const QString written = save(record);
        if (m_saveFailed)
            return ExitStatus::WorkbookFailed;
        // The inserted count is derived: 5 pictures with 2 refused reports 3.
        summarize(int(pictures.size()) - int(record.refused.size()), written);
        // Message boxes the run produced (reportCount) also make the exit unclean, as do
        // collection problems in m_failures.
        const bool clean =
            record.refused.isEmpty() && m_failures == 0 && m_boxes.reportCount() == 0;
        return clean ? ExitStatus::AllInserted : ExitStatus::SomeNotInserted;
    }

    // A cell given with --at sets the start. Otherwise the start is the active cell of the
    // in-process start sheet, if prepareWorkbook found one; otherwise the start keeps its default.
    engine::layout::LayoutRequest layoutRequest() const {
        engine::layout::LayoutRequest request;
        if (const auto cell = parseCellReference(m_request.at))
            request.start = {cell->row, cell->column};
        else if (m_startSheet)
            request.start = {m_startSheet->activeCell().row, m_startSheet->activeCell().column};
        // Any placement other than Right or Below, Sheets included, maps to Stacked.
        request.flow = m_request.placement == Placement::Right   ? engine::layout::Flow::Right
                       : m_request.placement == Placement::Below ? engine::layout::Flow::Below
                                                                 : engine::layout::Flow::Stacked;
        request.wrap = m_request.wrap;
        request.gap = m_request.gapPoints;
        request.cellPerPicture = m_request.cells;
        request.caption = m_request.caption;
        return request;
    }

    engine::LayoutRunOptions layoutRunOptions() const {
        engine::LayoutRunOptions options{layoutRequest(), m_request.link};
        // Only the application knows its active cell when the cell was not given.
        options.startAtActiveCell = m_request.at.isEmpty() && !m_startSheet;
        options.size = m_request.pictureOptions.size;
        options.upright = m_request.pictureOptions.upright;
        options.tidySheetNames = m_request.tidySheetNames;
        return options;
    }

    // The layout run: the workbook added or opened, the pictures laid out on its active sheet,
    // or one sheet per file.
    ExitStatus insertLaidOut(const QStringList& pictures) {
        // Unlike insert, this run drives the application itself. It creates the instance, turns
        // alerts off, then adds or opens the workbook, which fires prepareWorkbook through the
        // ready hook. Only after that are the pictures laid out.
        const auto provider = makeProvider();
        engine::PreparingProvider preparing(*provider, pictures, m_request.pictureOptions.shrink);
        RunRecord record;
        ObservedProvider observed(preparing, record,
                                  {[this](engine::SpreadsheetApplication&) { prepareWorkbook(); },
                                   [this] { m_boxes.mute(); }});
        engine::LayoutRunResult result;
        try {
            const auto app = observed.create();
            app->setDisplayAlerts(false);
            const auto book = m_request.into.isEmpty() ? app->workbooks()->add()
                                                       : app->workbooks()->open(m_request.into);
            if (m_request.placement == Placement::Sheets)
                result = engine::layOutSheetPerFile(*app, pictures, layoutRunOptions());
            else
                result = engine::layOutPictures(*app->activeSheet(), pictures, layoutRunOptions());
            if (m_request.application != ApplicationChoice::None) {
                app->setVisible(true);
                // The workbook stays open for the user: its window comes to the front.
                book->activate();
            }
        } catch (const AutomationError& error) {
            // A missing --sheet is thrown from chooseSheet during add or open. The workbook
            // wrapper rethrows it, and it arrives here to be reported as wrong usage.
            if (m_wrongSheet)
                return fail(ExitStatus::WrongUsage, error.description());
            const QString which =
                m_request.into.isEmpty() ? QStringLiteral("a new workbook") : m_request.into;
            return fail(ExitStatus::WorkbookFailed,
                        QStringLiteral("cannot lay out the pictures in %1: %2")
                            .arg(which, error.description()));
        }
        // Refusals are read from the layout result here, not from the record.
        for (const auto& [path, reason] : std::as_const(result.refused))
            m_console.err << "tamblor: " << path << ": " << reason << Qt::endl;
        for (const auto& [name, reason] : std::as_const(result.unnamed))
            m_console.err << "tamblor: sheet name " << name << ": " << reason << Qt::endl;
        // Captions whose cells were already taken are listed, but unlike refusals and unnamed
        // sheets they do not make the exit unclean.
        if (!result.occupied.isEmpty())
            m_console.err << "tamblor: " << engine::occupiedCaptionsText(result.occupied)
                          << Qt::endl;
        const QString written = save(record);
        if (m_saveFailed)
            return ExitStatus::WorkbookFailed;
        summarize(result.inserted, written);
        const bool clean = result.refused.isEmpty() && result.unnamed.isEmpty() && m_failures == 0;
        return clean ? ExitStatus::AllInserted : ExitStatus::SomeNotInserted;
    }

    // The sheet named with --sheet (any letter case), or the active one.
    std::shared_ptr<engine::Sheet> matchSheet(engine::SpreadsheetApplication& app) {
        if (m_request.sheet.isEmpty())
            return app.activeSheet();
        const auto sheets = app.activeWorkbook()->sheets();
        // Sheets are numbered from 1 to count.
        for (int i = 1, count = sheets->count(); i <= count; ++i) {
            auto sheet = sheets->item(i);
            if (sheet->name().compare(m_request.sheet, Qt::CaseInsensitive) == 0)
                return sheet;
        }
        // This is set before throwing so the catch in insertMatched reports wrong usage rather
        // than a workbook failure.
        m_wrongSheet = true;
        throw AutomationError(
            QStringLiteral("%1 has no sheet named \"%2\"").arg(m_request.into, m_request.sheet));
    }

    // Each picture beside its name: the workbook opened, the names matched, the report printed.
    ExitStatus insertMatched(const QStringList& pictures) {
        // This run has no ready hook, so prepareWorkbook never runs: --at and new sheet names play
        // no part, and the workbook is always opened from --into.
        const auto provider = makeProvider();
        // Smaller copies of the pictures, inserted under their originals' names.
        engine::PreparingProvider preparing(*provider, pictures, m_request.pictureOptions.shrink);
        RunRecord record;
        ObservedProvider observed(preparing, record, {{}, [this] { m_boxes.mute(); }});
        // Both --match and --to must already be valid columns, since the optional results are
        // dereferenced directly.
        const engine::MatchRequest request{*engine::match::columnNumber(m_request.match),
                                           m_request.fromRow,
                                           *engine::match::columnNumber(m_request.to)};
        engine::MatchRunResult result;
        try {
            const auto app = observed.create();
            app->setDisplayAlerts(false);
            const auto book = app->workbooks()->open(m_request.into);
            result = engine::matchPicturesToNames(*matchSheet(*app), pictures, request,
                                                  m_request.pictureOptions);
            if (m_request.application != ApplicationChoice::None) {
                app->setVisible(true);
                // The workbook stays open for the user: its window comes to the front.
                book->activate();
            }
        } catch (const AutomationError& error) {
            if (m_wrongSheet)
                return fail(ExitStatus::WrongUsage, error.description());
            return fail(ExitStatus::WorkbookFailed,
                        QStringLiteral("cannot match the pictures in %1: %2")
                            .arg(m_request.into, error.description()));
        }
        for (const auto& [path, reason] : std::as_const(result.refused))
            m_console.err << "tamblor: " << path << ": " << reason << Qt::endl;
        // The match report is the only text this command writes to standard output, and --quiet
        // suppresses it.
        if (!m_request.quiet)
            m_console.out << engine::match::matchReportText(result.plan, pictures, m_request.match,
                                                            m_request.to)
                          << Qt::endl;
        const QString written = save(record);
        if (m_saveFailed)
            return ExitStatus::WorkbookFailed;
        summarize(result.inserted, written);
        // Anything left unmatched in the plan makes the exit unclean, as do refusals and
        // collection problems.
        const bool clean =
            result.plan.unmatched.empty() && result.refused.isEmpty() && m_failures == 0;
        return clean ? ExitStatus::AllInserted : ExitStatus::SomeNotInserted;
    }

    // Chooses the sheet and the active cell of the workbook just added or opened in process.
    void prepareWorkbook() {
        // Only the in-process provider exposes its model; with an external application this hook
        // does nothing.
        if (!m_inProcess)
            return;
        const auto model = m_inProcess->newestModel();
        try {
            const auto book = model ? model->activeWorkbook() : nullptr;
            if (!book)
                return;
            if (!m_request.sheet.isEmpty())
                chooseSheet(*book);
            // The cell from --at becomes the active cell, so the layout's start and the insert run
            // begin from it.
            if (const auto cell = parseCellReference(m_request.at))
                book->activeSheet()->setActiveCell({cell->row, cell->column});
            // m_startSheet and m_picturesBefore are read later by layoutRequest and
            // startAtTheCellGiven. A sheet that already had pictures is not shifted.
            m_startSheet = book->activeSheet();
            m_picturesBefore = m_startSheet->pictureCount();
        } catch (const sheets::ModelError& error) {
            // Model errors are rethrown as AutomationError, so the workbook wrapper records them
            // as workbookFailure and the runs' catches handle them.
            throw AutomationError(error.description(), error.kind());
        }
    }

    // An existing sheet is activated, matched by findSheet. For a new workbook, the active sheet
    // is renamed to the requested name. For an opened workbook, a missing name is wrong usage.
    void chooseSheet(sheets::WorkbookModel& book) {
        if (const auto sheet = book.findSheet(m_request.sheet)) {
            book.activateSheet(*sheet);
        } else if (m_request.into.isEmpty()) {
            book.activeSheet()->setName(m_request.sheet);
        } else {
            m_wrongSheet = true;
            throw AutomationError(QStringLiteral("%1 has no sheet named \"%2\"")
                                      .arg(m_request.into, m_request.sheet));
        }
    }

    // The run puts the first picture of a sheet without pictures at the sheet's edge when it
    // places them to the right or below; a cell given with --at is where the first one goes, so
    // the row of pictures moves there as a whole.
    void startAtTheCellGiven() {
        const auto cell = parseCellReference(m_request.at);
        // Nothing moves without a valid --at, without an in-process start sheet, when the sheet
        // already had pictures, or when the sheet no longer belongs to a workbook.
        if (!cell || !m_startSheet || m_picturesBefore != 0 || !m_startSheet->workbook())
            return;
        // With Below, each picture's top grows by the top of the given row. If that row's top is
        // 60 points, pictures at 0 and 130 move to 60 and 190. With Right, each picture moves by
        // the given column's left edge. Any other placement is left as is.
        for (const auto& picture : m_startSheet->pictures()) {
            if (m_request.placement == Placement::Below)
                picture->setTop(picture->top() + m_startSheet->rowTop(cell->row));
            else if (m_request.placement == Placement::Right)
                picture->setLeft(picture->left() + m_startSheet->columnLeft(cell->column));
        }
    }

    // Writes the workbook where the command line asked; returns the file written, if any.
    QString save(const RunRecord& record) {
        // --output is used if given. Without it, the in-process application writes back to --into,
        // so the opened file is overwritten. An external application without --output writes
        // nothing.
        QString target = m_request.output;
        if (target.isEmpty() && m_request.application == ApplicationChoice::None)
            target = m_request.into;
        if (target.isEmpty())
            return QString();
        try {
            // In process, the model is saved directly; otherwise the workbook is saved through the
            // application the record kept from create.
            if (m_inProcess) {
                const auto model = m_inProcess->newestModel();
                if (!model || !model->activeWorkbook())
                    throw AutomationError(QStringLiteral("The run made no workbook."));
                model->activeWorkbook()->saveAs(target);
            } else {
                if (!record.application)
                    throw AutomationError(QStringLiteral("The run made no workbook."));
                record.application->activeWorkbook()->saveAs(target);
            }
        } catch (const sheets::ModelError& error) {
            return saveFailed(target, error.description());
        } catch (const AutomationError& error) {
            return saveFailed(target, error.description());
        }
        return target;
    }

    // Prints the message and sets the flag the callers check; it returns an empty name, meaning
    // nothing was written.
    QString saveFailed(const QString& target, const QString& reason) {
        m_saveFailed = true;
        fail(ExitStatus::WorkbookFailed, QStringLiteral("cannot write %1: %2").arg(target, reason));
        return QString();
    }

    void summarize(int inserted, const QString& written) {
        if (m_request.quiet)
            return;
        // The time counts from run(), so it includes picture collection; 1234 ms prints "in 1.23
        // s".
        const double seconds = double(m_clock.elapsed()) / 1000.0;
        m_console.err << "tamblor: inserted " << inserted
                      << (inserted == 1 ? " picture" : " pictures");
        if (!written.isEmpty())
            m_console.err << " into " << written;
        m_console.err << " in " << QString::number(seconds, 'f', 2) << " s" << Qt::endl;
    }

    InsertRequest m_request;
    QString m_programFolder;
    Console& m_console;
    // Stands in for the window's message boxes on the console. Its reportCount feeds the insert
    // run's clean check, and the failed hook mutes it.
    ConsoleMessageBoxService m_boxes;
    // Storage handed to the in-process provider that makeProvider builds.
    sheets::XlsxStorage m_storage;
    // Non-owning pointer, set only when makeProvider builds the in-process provider.
    engine::inprocess::InProcessApplicationProvider* m_inProcess = nullptr;
    // The in-process workbook's active sheet after prepareWorkbook; it stays null with an external
    // application or the match run.
    std::shared_ptr<sheets::SheetModel> m_startSheet;
    // The picture count on m_startSheet before the run; only 0 lets startAtTheCellGiven move
    // pictures.
    int m_picturesBefore = 0;
    QElapsedTimer m_clock;
    // The number of collection problems; any of them makes the exit unclean.
    int m_failures = 0;
    // Set just before a missing-sheet error is thrown, so that error becomes WrongUsage.
    bool m_wrongSheet = false;
    // Set by saveFailed and checked right after each save.
    bool m_saveFailed = false;
};

} // namespace

// Each call builds a fresh command, so the flags, counters and clock start clear.
ExitStatus runInsert(const InsertRequest& request, const QString& programFolder, Console& console) {
    return InsertCommand(request, programFolder, console).run();
}

} // namespace tamblor::cli
