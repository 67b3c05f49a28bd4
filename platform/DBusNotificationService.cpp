/*
 * Sends one Notify call to org.freedesktop.Notifications per notification, fire and forget, and
 * does nothing while the bus is disconnected.
 */
#include "platform/DBusNotificationService.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace tamblor::platform {

DBusNotificationService::DBusNotificationService(QDBusConnection bus, QString applicationName)
    : m_bus(std::move(bus)), m_applicationName(std::move(applicationName)) {}

void DBusNotificationService::notify(const QString& summary, const QString& body) {
    if (!m_bus.isConnected())
        return;
    // replaces_id 0 asks for a new notification rather than replacing one, and expire_timeout -1
    // lets the server choose how long it is shown.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout).
    call << m_applicationName << quint32(0) << QString() << summary << body << QStringList()
         << QVariantMap() << qint32(-1);
    // The pending reply is dropped, so no error and no notification id reach the caller.
    m_bus.asyncCall(call);
}

} // namespace tamblor::platform
