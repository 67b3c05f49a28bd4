#pragma once

#include <QString>
#include <memory>

namespace tamblor::platform {
class MessageBoxService;
class StopRequest;
} // namespace tamblor::platform

namespace tamblor::pictureoptions {
struct PictureOptions;
}

namespace tamblor::engine {

class ApplicationProvider;
class RunWindow;
class Workbook;

// The file name of a path: the text after its last "/".
QString fileNameOf(const QString& path);

// The sheet name for a picture file: its name without dots, then without brackets, cut to 30.
QString sheetNameForFile(const QString& fileName);

// True when the path names an ordinary file: a regular file whose name does not mark it hidden.
bool ordinaryFileExists(const QString& path);

// "Start Inserting Images": inserts every entry of the list into a new workbook, or the target
// workbook, in a new spreadsheet application instance, and leaves it open and visible. Guarded:
// a failing step is reported and the run goes on with its next step.
void insertPictures(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes);
// The same run, which stops after the current picture once stop is requested: the window leaves
// its busy state, the workbook stays open with the pictures inserted so far, and one box says
// how many of how many were inserted.
void insertPictures(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes, const platform::StopRequest& stop);

// The same run, each picture turned upright and sized as the options say after it is inserted.
// Placement below or to the right goes by the pictures as shown. The other forms use the
// default options.
void insertPictures(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes, const platform::StopRequest& stop,
                    const pictureoptions::PictureOptions& options);

// Why the window's options and list allow no run (the box the run shows then); empty when
// they allow one.
QString runRefusalText(RunWindow& window);

// The box of a stopped run.
QString stoppedRunText(int inserted, int total);

// After a run's last box: the workbook it made or opened comes to the front. Nothing when the
// run made none; a workbook or application gone by then is left as it is.
void bringWorkbookToFront(const std::shared_ptr<Workbook>& book);

} // namespace tamblor::engine
