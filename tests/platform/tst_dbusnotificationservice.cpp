// The notification sender against a real message bus: a session bus daemon of the test's own,
// with a small notification server on a second connection that records what it is sent.
#include "platform/DBusNotificationService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>

using namespace tamblor;

namespace {

// The fields of one Notify call that the tests check; the icon, actions and hints are dropped.
struct Received {
    QString appName;
    uint replacesId = 0;
    QString summary;
    QString body;
    int expireTimeout = 0;
};

class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<Received> received;

public slots:
    // Exported as a D-Bus slot under the standard notification interface name. The returned id is
    // the count of calls so far, so the first notification gets id 1.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        Q_UNUSED(appIcon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        received.append({appName, replacesId, summary, body, expireTimeout});
        return uint(received.size());
    }
};

} // namespace

class TestDBusNotificationService : public QObject {
    Q_OBJECT
    QProcess m_daemon;
    QString m_address;
    // Numbers each connection name, because QDBusConnection::connectToBus hands back an existing
    // connection when the name is reused.
    int m_connections = 0;

    QDBusConnection connect(const QString& name) {
        return QDBusConnection::connectToBus(m_address, name + QString::number(++m_connections));
    }

private slots:
    // The daemon is started once for the whole test case. With --print-address=1 it writes its bus
    // address as the first line on standard output, and every connection is opened to that
    // address.
    void initTestCase() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is not installed");
        QVERIFY(m_daemon.waitForReadyRead(10'000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }
    void cleanupTestCase() {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void aNotificationReachesTheDesktopsServer() {
        QDBusConnection serverBus = connect(QStringLiteral("server"));
        QVERIFY(serverBus.isConnected());
        NotificationServer server;
        QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
        // The object and the service name are both registered before the client sends, so the call
        // finds a receiver.
        QVERIFY(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        QDBusConnection clientBus = connect(QStringLiteral("client"));
        platform::DBusNotificationService service(clientBus, QStringLiteral("Tamblor"));
        service.notify(QStringLiteral("Tamblor"), QStringLiteral("Inserting images has ended."));
        // QTRY_COMPARE runs the event loop until the server has handled the call, because delivery
        // is asynchronous.
        QTRY_COMPARE(server.received.size(), 1);
        const Received& r = server.received.first();
        QCOMPARE(r.appName, QStringLiteral("Tamblor"));
        QCOMPARE(r.replacesId, 0u);
        QCOMPARE(r.summary, QStringLiteral("Tamblor"));
        QCOMPARE(r.body, QStringLiteral("Inserting images has ended."));
        // The sender is expected to ask for replacesId 0 and a timeout of -1.
        QCOMPARE(r.expireTimeout, -1);

        // Removes the server and both connections, so the next test sees a bus with no
        // notification service.
        serverBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(serverBus.name());
        QDBusConnection::disconnectFromBus(clientBus.name());
    }

    // A desktop without a notification server, or no bus at all: the call returns at once.
    void withoutAServerNothingWaits() {
        QDBusConnection clientBus = connect(QStringLiteral("alone"));
        QVERIFY(!clientBus.interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.Notifications")));
        platform::DBusNotificationService service(clientBus, QStringLiteral("Tamblor"));
        QElapsedTimer timer;
        timer.start();
        service.notify(QStringLiteral("Tamblor"), QStringLiteral("body"));
        // The second service is given a connection to a bus address that does not exist. Both
        // calls together must return within one second.
        platform::DBusNotificationService noBus(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                          QStringLiteral("none")),
            QStringLiteral("Tamblor"));
        noBus.notify(QStringLiteral("Tamblor"), QStringLiteral("body"));
        QVERIFY(timer.elapsed() < 1000);
        QDBusConnection::disconnectFromBus(clientBus.name());
    }
};

QTEST_GUILESS_MAIN(TestDBusNotificationService)
#include "tst_dbusnotificationservice.moc"
