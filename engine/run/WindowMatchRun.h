#pragma once

#include "pictureoptions/PictureOptions.h"

namespace tamblor::platform {
class MessageBoxService;
class StopRequest;
} // namespace tamblor::platform

namespace tamblor::engine {

class ApplicationProvider;
class RunWindow;

// "Start Inserting Images" with matching on and a target workbook: the workbook opened in a new
// instance, each picture of the list put beside its name on the chosen sheet, the workbook left
// open and visible, and one box with the report. The window's checks and texts come first, as
// in the plain run. Where the names are comes from the options' matching part, how each picture
// is shown from the rest of them. A stop ends the run after the current picture; what was
// inserted stays.
void matchPicturesInTargetFile(RunWindow& window, ApplicationProvider& provider,
                               platform::MessageBoxService& boxes,
                               const platform::StopRequest& stop,
                               const pictureoptions::PictureOptions& options);

} // namespace tamblor::engine
