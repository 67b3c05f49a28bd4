/*
 * Helpers that drive a spreadsheet application through an ApplicationProvider or a
 * SpreadsheetApplication. They detect a running instance and ask the user about it, start a new
 * instance with a workbook open, insert a picture while turning any failure into a null result,
 * and shorten text to a sheet name. The picture helpers finish with settle(), so failures of
 * deferred calls are caught inside their own try blocks and do not surface in the caller's next
 * call.
 */
#include "engine/Excel1.h"

#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "platform/MessageBoxService.h"

namespace tamblor::engine {

bool IsExcelRunning(ApplicationProvider& provider) {
    // The name is read before attaching; an empty name makes the result false even when an
    // instance answers.
    const QString genuine = provider.applicationName();
    try {
        const auto running = provider.attach();
        return running && !genuine.isEmpty() && running->name() == genuine;
    } catch (...) {
        return false;
    }
}

bool WarnIfExcelRunning(ApplicationProvider& provider, platform::MessageBoxService& boxes) {
    if (!IsExcelRunning(provider))
        return false;
    // The box's answer is negated so that true keeps the header's meaning of not proceeding.
    return !boxes.yesNo(applicationTexts(provider.product()).runningQuestion);
}

std::shared_ptr<SpreadsheetApplication> OpenWorkbookInNewExcel(ApplicationProvider& provider,
                                                               const QString& path) {
    std::shared_ptr<SpreadsheetApplication> application;
    try {
        application = provider.create();
    } catch (const AutomationError& error) {
        // No instance at all: a caller must not take this for a workbook that was refused.
        throw AutomationError(error.description(), AutomationError::Kind::ApplicationGone);
    }
    // A failing open() is not converted and reaches the caller with its own kind; the new instance
    // is then dropped.
    application->workbooks()->open(path);
    return application;
}

// The failures of calls still deferred are ignored too, so they are waited for here.
std::shared_ptr<Picture> InsertAndSelectPicture(SpreadsheetApplication& application,
                                                const QString& path) {
    std::shared_ptr<Picture> picture;
    try {
        picture = application.activeWorkbook()->activeSheet()->pictures()->insert(path);
        picture->select();
    } catch (...) {
        picture = nullptr;
    }
    try {
        // Runs even after the first block failed, and a failure here also discards a picture
        // already returned.
        application.settle();
    } catch (...) {
        picture = nullptr;
    }
    return picture;
}

std::shared_ptr<Picture> InsertPictureOnActiveSheet(SpreadsheetApplication& application,
                                                    const QString& path) {
    std::shared_ptr<Picture> picture;
    try {
        // Takes the application's active sheet directly and leaves the selection as it was.
        picture = application.activeSheet()->pictures()->insert(path);
    } catch (...) {
        picture = nullptr;
    }
    try {
        application.settle();
    } catch (...) {
        picture = nullptr;
    }
    return picture;
}

// Example: "[Q1] totals" gives "Q1 totals", and a 40-character text keeps its first 30; an empty
// text stays empty, which Sheet::setName refuses.
QString MakeSheetName(const QString& text) {
    QString name = text;
    name.remove(QLatin1Char('['));
    name.remove(QLatin1Char(']'));
    return name.left(30);
}

} // namespace tamblor::engine
