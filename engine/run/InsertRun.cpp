#include "engine/run/InsertRun.h"

#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/run/PictureSizing.h"
#include "engine/run/RunWindow.h"
#include "engine/run/WindowMatchRun.h"
#include "guard/Guard.h"
#include "platform/MessageBoxService.h"
#include "platform/StopRequest.h"

#include <QFile>
#include <functional>
#include <sys/stat.h>

namespace tamblor::engine {

using guard::Guard;
using platform::StopRequest;
using Application = std::shared_ptr<SpreadsheetApplication>;

QString fileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString sheetNameForFile(const QString& fileName) {
    QString name = fileName;
    name.remove(QLatin1Char('.'));
    return MakeSheetName(name);
}

QString stoppedRunText(int inserted, int total) {
    return QStringLiteral("Stopped: %1 of %2 pictures inserted.").arg(inserted).arg(total);
}

void bringWorkbookToFront(const std::shared_ptr<Workbook>& book) {
    if (!book)
        return;
    try {
        book->activate();
    } catch (const AutomationError&) {
        // Closed by the user, or its application gone: nothing to show.
    }
}

bool ordinaryFileExists(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && !fileNameOf(path).startsWith(QLatin1Char('.'));
}

namespace {

const QString kNoTarget = QStringLiteral("You forgot to select output file to insert images.");
const QString kTargetNotFound = QStringLiteral("Output file to insert images not found.");
const QString kNoFiles = QStringLiteral("No files added.");

// Only spaces count as blank, as in the target check's trim.
bool blank(const QString& text) {
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

class InsertRun {
public:
    InsertRun(RunWindow& window, ApplicationProvider& provider, platform::MessageBoxService& boxes,
              const StopRequest& stop, const pictureoptions::PictureOptions& options)
        : m_w(window), m_provider(provider), m_boxes(boxes), m_stop(stop), m_options(options),
          m_g(guard::GuardedProcedure::PushButton2Click, boxes) {}

    void run() {
        if (!checksPass())
            return;
        bool stop = false;
        m_g.line(114, [&] { stop = WarnIfExcelRunning(m_provider, m_boxes); });
        if (stop)
            return;
        m_g.line(116, [&] { m_w.setBusy(true); });
        if (m_g.test(118, [&] { return m_w.oneSheet(); })) {
            startApplication(120);
            oneSheetLoop();
        } else {
            startApplication(166);
            sheetPerFileLoop();
        }
        // A stop pressed while the last picture went in waits in the event queue: one more yield
        // lets it count, so the box says the run was stopped rather than done.
        if (!m_gone && m_total > 0 && !m_stop.requested())
            m_g.line(210, [&] { m_w.yield(); });
        m_g.line(210, [&] { m_w.setBusy(false); });
        m_g.line(212, [&] { m_w.setProgressValue(0); });
        m_g.line(214, [&] { m_w.setProgressText(QStringLiteral("Progress Bar")); });
        // A run whose application is gone ends as if stopped: its report was the one box.
        if (m_gone)
            return;
        if (m_stop.requested())
            m_g.line(216, [&] { m_boxes.ok(stoppedRunText(m_inserted, m_total)); });
        else
            m_g.line(216, [&] { m_boxes.ok(QStringLiteral("Done.")); });
        // The main window kept above the application's for the run (not after its busy state);
        // once its box is answered, the workbook the run made comes to the front.
        if (m_book)
            step(217, [&] { m_book->activate(); });
    }

private:
    bool checksPass() {
        if (m_g.test(100, [&] { return m_w.intoTargetFile(); })) {
            if (m_g.test(102, [&] { return blank(m_w.targetText()); })) {
                m_g.line(104, [&] { m_boxes.ok(kNoTarget); });
                return false;
            }
            if (m_g.test(106, [&] { return !ordinaryFileExists(m_w.targetText()); })) {
                m_g.line(108, [&] { m_boxes.ok(kTargetNotFound); });
                return false;
            }
        }
        if (m_g.test(112, [&] { return m_w.entryCount() == 0; })) {
            m_g.line(218, [&] { m_boxes.ok(kNoFiles); });
            return false;
        }
        return true;
    }

    // Lines first .. first + 10: the target workbook in a new instance, or a new workbook. An
    // instance that cannot be had ends the run; a workbook that cannot be opened leaves the run
    // without one, and each later step that needs it says why.
    void startApplication(int first) {
        if (m_g.test(first, [&] { return m_w.intoTargetFile(); })) {
            QString path;
            std::shared_ptr<Workbook> book;
            if (step(first + 2, [&] {
                    path = m_w.targetText();
                    try {
                        m_app = OpenWorkbookInNewExcel(m_provider, path);
                        book = m_app->activeWorkbook();
                    } catch (const AutomationError& error) {
                        if (!error.applicationGone())
                            m_missing = QStringLiteral("No workbook is open. The workbook \"%1\" "
                                                       "could not be opened: %2")
                                            .arg(path, error.description());
                        throw;
                    }
                }))
                m_book = book;
            step(first + 4, [&] { need().setDisplayAlerts(false); });
        } else {
            step(first + 6, [&] {
                try {
                    m_app = m_provider.create();
                } catch (...) {
                    m_gone = true;
                    throw;
                }
            });
            step(first + 8, [&] { need().setDisplayAlerts(false); });
            std::shared_ptr<Workbook> book;
            if (step(first + 10, [&] { book = need().workbooks()->add(); }))
                m_book = book;
        }
    }

    // Each step that needs the run application reports its absence as its own failure.
    SpreadsheetApplication& need() {
        if (!m_app)
            throw AutomationError(m_missing);
        return *m_app;
    }

    // A numbered line that talks to the application. Once the application is known to be gone,
    // the report of that line is the last: the remaining steps do nothing. True when it ran
    // without a failure.
    bool step(int number, const std::function<void()>& statement) {
        return !m_gone && m_g.line(number, [&] { watched(statement); });
    }
    bool test(int number, const std::function<bool()>& condition) {
        if (m_gone)
            return false;
        bool result = true;
        m_g.line(number, [&] { watched([&] { result = condition(); }); });
        return result && !m_gone;
    }
    void watched(const std::function<void()>& statement) {
        try {
            settled(m_app, statement);
        } catch (const AutomationError& error) {
            if (error.applicationGone())
                m_gone = true;
            throw;
        }
    }

    // The calls of one line may go out together, in one round trip; a failure among them is the
    // line's all the same, and one that came first wins over a later one.
    static void settled(const Application& app, const std::function<void()>& statement) {
        if (!app)
            return statement();
        app->deferCalls();
        try {
            statement();
        } catch (...) {
            app->settle();
            throw;
        }
        app->settle();
    }

    // Lines first .. first + 8: progress for entry i, and its path.
    QString showProgress(int first, int i) {
        QString path;
        m_g.line(first, [&] { m_w.yield(); });
        m_g.line(first + 2, [&] {
            // The list may have been emptied while the run yielded.
            const int count = m_w.entryCount();
            if (count == 0)
                throw AutomationError(QStringLiteral("Division by zero"));
            m_w.setProgressValue(double(i) / count * 100.0);
        });
        m_g.line(first + 4, [&] { path = m_w.entryText(i); });
        m_g.line(first + 6,
                 [&] { m_w.setProgressText(QStringLiteral("Processing: ") + fileNameOf(path)); });
        m_g.line(first + 8, [&] { m_w.yield(); });
        return path;
    }

    void oneSheetLoop() {
        int& n = m_total;
        m_g.line(132, [&] { n = m_w.entryCount(); });
        // A stop made while the run yielded for a picture takes effect once it is inserted.
        for (int i = 1; i <= n && !m_gone && !m_stop.requested(); ++i) {
            const QString path = showProgress(134, i);
            // The insert operation ignores its own errors, a missing application among them.
            step(144, [&] {
                if (m_app) {
                    const auto picture = InsertAndSelectPicture(*m_app, path);
                    ++m_inserted;
                    shape(picture, path);
                }
            });
            if (m_g.test(146, [&] { return m_w.belowEachOther(); }))
                place(148, &Picture::top, &Picture::height, &Selection::setTop);
            else if (m_g.test(154, [&] { return m_w.toTheRight(); }))
                place(156, &Picture::left, &Picture::width, &Selection::setLeft);
            step(162, [&] { need().setVisible(true); });
        }
    }

    // Lines first .. first + 4: the selection goes to 0 when it is the sheet's only picture,
    // otherwise just after the picture before the last one. The sheet is read through the
    // run application, whose active sheet is the one just inserted into.
    void place(int first, double (Picture::*position)(), double (Picture::*extent)(),
               void (Selection::*move)(double)) {
        // The count read by the test serves the placement too: nothing runs in between, and each
        // read is a round trip to the application.
        int count = -1;
        if (test(first, [&] {
                count = need().activeSheet()->pictures()->count();
                return count == 1;
            })) {
            step(first + 2, [&] { (need().selection().get()->*move)(0.0); });
        } else {
            step(first + 4, [&] {
                const auto pictures = need().activeSheet()->pictures();
                const auto before = pictures->item((count < 0 ? pictures->count() : count) - 1);
                const double target = (before.get()->*position)() + (before.get()->*extent)();
                (need().selection().get()->*move)(target);
            });
        }
    }

    // An inserted picture turned upright and sized as the options say; a failure is its step's.
    void shape(const std::shared_ptr<Picture>& picture, const QString& path) {
        if (picture)
            sizeInsertedPicture(*picture, path, m_options);
    }

    void sheetPerFileLoop() {
        int& n = m_total;
        m_g.line(178, [&] { n = m_w.entryCount(); });
        for (int i = 1; i <= n && !m_gone; ++i) {
            const QString path = showProgress(180, i);
            step(190, [&] {
                if (m_app) {
                    const auto picture = InsertPictureOnActiveSheet(*m_app, path);
                    ++m_inserted;
                    shape(picture, path);
                }
            });
            step(192, [&] { need().activeSheet()->setName(sheetNameForFile(fileNameOf(path))); });
            // Stopped after this picture: no empty sheet for a next one.
            if (m_stop.requested())
                break;
            if (!m_gone && m_g.test(194, [&] { return i != m_w.entryCount(); }))
                step(196, [&] { need().activeWorkbook()->sheets()->add(); });
        }
        step(208, [&] { need().setVisible(true); });
    }

    RunWindow& m_w;
    ApplicationProvider& m_provider;
    platform::MessageBoxService& m_boxes;
    const StopRequest& m_stop;
    const pictureoptions::PictureOptions& m_options;
    Guard m_g;
    int m_total = 0;    // the entries the run set out to insert
    int m_inserted = 0; // the pictures inserted so far
    Application m_app;
    // The workbook the run added or opened; null while it has none.
    std::shared_ptr<Workbook> m_book;
    // What the steps that need the run application report while there is none.
    QString m_missing = QStringLiteral("The spreadsheet application could not be started.");
    // The application could not be started or has ended: the run ends after its report.
    bool m_gone = false;
};

} // namespace

QString runRefusalText(RunWindow& window) {
    if (window.intoTargetFile()) {
        if (blank(window.targetText()))
            return kNoTarget;
        if (!ordinaryFileExists(window.targetText()))
            return kTargetNotFound;
    }
    if (window.entryCount() == 0)
        return kNoFiles;
    return QString();
}

void insertPictures(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes) {
    const StopRequest never;
    insertPictures(window, provider, boxes, never);
}

void insertPictures(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes, const StopRequest& stop) {
    insertPictures(window, provider, boxes, stop, pictureoptions::PictureOptions{});
}

void insertPictures(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes, const StopRequest& stop,
                    const pictureoptions::PictureOptions& options) {
    if (window.intoTargetFile() && options.match.enabled)
        return matchPicturesInTargetFile(window, provider, boxes, stop, options);
    InsertRun(window, provider, boxes, stop, options).run();
}

} // namespace tamblor::engine
