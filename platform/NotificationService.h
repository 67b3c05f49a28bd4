#pragma once

#include <QString>

namespace tamblor::platform {

// Desktop notifications: a short message that the desktop shows outside the program's windows.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Shown with the program's name; a desktop without notifications shows nothing.
    virtual void notify(const QString& summary, const QString& body) = 0;
};

} // namespace tamblor::platform
