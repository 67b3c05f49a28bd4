#pragma once

#include <QPoint>
#include <QString>

namespace tamblor::platform {

// Opening things on the desktop and reading the pointer; never through a shell.
class DesktopService {
public:
    virtual ~DesktopService() = default;
    virtual void openUrl(const QString& url) = 0;
    virtual void openFolder(const QString& path) = 0;
    // The pointer's position on the screen, in pixels.
    virtual QPoint pointerPosition() = 0;
};

} // namespace tamblor::platform
