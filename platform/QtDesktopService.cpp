/*
 * Opens URLs and folders with QDesktopServices; the pointer position comes from QCursor.
 */
#include "platform/QtDesktopService.h"

#include <QCursor>
#include <QDesktopServices>
#include <QUrl>

namespace tamblor::platform {

void QtDesktopService::openUrl(const QString& url) {
    // StrictMode parsing turns malformed text into an invalid URL rather than guessing a
    // correction.
    QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

void QtDesktopService::openFolder(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QPoint QtDesktopService::pointerPosition() {
    return QCursor::pos();
}

} // namespace tamblor::platform
