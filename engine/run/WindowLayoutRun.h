#pragma once

#include "engine/run/LayoutRun.h"
#include "pictureoptions/PictureOptions.h"

namespace tamblor::platform {
class MessageBoxService;
class StopRequest;
} // namespace tamblor::platform

namespace tamblor::engine {

class ApplicationProvider;
class RunWindow;

// Whether the options ask for more than the plain run does: any layout option changed.
bool needsLayoutRun(const pictureoptions::PictureOptions& options);

// How the layout run places the window's pictures: into a new workbook as the window's options
// say (right, below or stacked), into a file as the options say; from the start cell of the
// options, or the active cell when none is given.
LayoutRunOptions windowLayoutOptions(RunWindow& window,
                                     const pictureoptions::PictureOptions& options);

// "Start Inserting Images" with the layout options: the same checks and question as the plain
// run, then the window's list laid out in a new workbook, or the target workbook, of a new
// spreadsheet instance, left open and visible. Progress and stop as in the plain run; at the end
// one box for each kind of problem (pictures refused, sheet names refused, caption cells kept),
// then "Done." or how many were inserted when stopped. A failure of the application ends the
// run with one box that says why.
void insertPicturesLaidOut(RunWindow& window, ApplicationProvider& provider,
                           platform::MessageBoxService& boxes, const platform::StopRequest& stop,
                           const pictureoptions::PictureOptions& options);

// The window's run: the layout run when the options need it, otherwise the plain run.
void startInsertRun(RunWindow& window, ApplicationProvider& provider,
                    platform::MessageBoxService& boxes, const platform::StopRequest& stop,
                    const pictureoptions::PictureOptions& options);

} // namespace tamblor::engine
