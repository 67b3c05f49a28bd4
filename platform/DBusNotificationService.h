#pragma once

#include "platform/NotificationService.h"

#include <QDBusConnection>

namespace tamblor::platform {

// Sends notifications to the desktop's notification server (org.freedesktop.Notifications) on
// the given bus, the session bus in the program. The call is not waited for: a desktop without
// a server, or a slow one, never holds the window up.
class DBusNotificationService final : public NotificationService {
public:
    DBusNotificationService(QDBusConnection bus, QString applicationName);
    void notify(const QString& summary, const QString& body) override;

private:
    QDBusConnection m_bus;
    QString m_applicationName;
};

} // namespace tamblor::platform
