/*
 * Decides from the environment alone whether a window can be shown. A set DISPLAY or
 * WAYLAND_DISPLAY, or a Qt platform not tied to a display server, gives an empty result.
 */
#include "cli/DisplayCheck.h"

namespace tamblor::cli {

namespace {
// Platforms that only work with a display server: naming one changes nothing without it.
bool needsDisplayServer(const QString& platform) {
    // Options after ':' are dropped, so "xcb:x" counts as xcb; an unset platform gives an empty
    // name, which also counts as needing a display.
    const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    return name.isEmpty() || name == QLatin1String("xcb") ||
           name.startsWith(QLatin1String("wayland"));
}
} // namespace

QString displayProblem(const QProcessEnvironment& environment) {
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
        !needsDisplayServer(environment.value(QStringLiteral("QT_QPA_PLATFORM"))))
        return QString();
    return QStringLiteral(
        "tamblor: cannot show the window: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
        "'tamblor insert' works without one, see 'tamblor --help'");
}

} // namespace tamblor::cli
