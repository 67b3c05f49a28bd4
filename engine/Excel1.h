#pragma once

#include <QString>
#include <memory>

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::engine {

class ApplicationProvider;
class Picture;
class SpreadsheetApplication;

// True when a running instance can be attached to and its default property is the genuine name
// of the provider's application. The running instance is not changed.
bool IsExcelRunning(ApplicationProvider& provider);

// Asks whether to go on when an instance is running (the texts' runningQuestion, for the
// provider's application); true means do not proceed.
bool WarnIfExcelRunning(ApplicationProvider& provider, platform::MessageBoxService& boxes);

// A new instance with the file opened as its active workbook. Failures go to the caller; an
// instance that cannot be created raises with the kind ApplicationGone.
std::shared_ptr<SpreadsheetApplication> OpenWorkbookInNewExcel(ApplicationProvider& provider,
                                                               const QString& path);

// Insert one picture into the active sheet (of the active workbook, selecting it; or without
// selecting) and return it. A picture the application cannot insert leaves no trace: every
// error is ignored, and the result is null.
std::shared_ptr<Picture> InsertAndSelectPicture(SpreadsheetApplication& application,
                                                const QString& path);
std::shared_ptr<Picture> InsertPictureOnActiveSheet(SpreadsheetApplication& application,
                                                    const QString& path);

// The text without "[" and "]", cut to its first 30 characters.
QString MakeSheetName(const QString& text);

} // namespace tamblor::engine
