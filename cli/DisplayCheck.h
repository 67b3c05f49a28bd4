#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tamblor::cli {

// Why the window cannot be shown in this environment, as one line for standard error; empty
// when it can. A window needs an X display (DISPLAY), a Wayland display (WAYLAND_DISPLAY) or a
// Qt platform that draws without one (QT_QPA_PLATFORM, e.g. offscreen).
QString displayProblem(const QProcessEnvironment& environment);

} // namespace tamblor::cli
