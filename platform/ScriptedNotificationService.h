/*
 * Stands in for notifications in tests: notify only appends each summary and body pair to m_sent
 * in call order, and sent() returns that list for checking.
 */
#pragma once

#include "platform/NotificationService.h"

#include <QList>
#include <QPair>

namespace tamblor::platform {

// For tests: records every notification.
class ScriptedNotificationService final : public NotificationService {
public:
    void notify(const QString& summary, const QString& body) override {
        m_sent.append({summary, body});
    }
    const QList<QPair<QString, QString>>& sent() const { return m_sent; }

private:
    QList<QPair<QString, QString>> m_sent;
};

} // namespace tamblor::platform
