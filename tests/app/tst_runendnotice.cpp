/*
 * Tests when RunEndNotice sends a desktop notification at the end of a run. It does so only when a
 * run was started, lasted strictly longer than the limit given to the constructor, and ended while
 * the window was not active. Time comes from a clock function that reads m_now, so each test moves
 * the clock by hand instead of waiting. The scripted service records each notification sent as a
 * title and text pair.
 */
#include "app/RunEndNotice.h"
#include "platform/ScriptedNotificationService.h"

#include <QTest>

using namespace tamblor;
using std::chrono::milliseconds;

class TestRunEndNotice : public QObject {
    Q_OBJECT
    platform::ScriptedNotificationService m_service;
    // Reset to 5000 ms before each test, so the clock starts away from zero.
    milliseconds m_now{0};

private slots:
    void init() {
        m_service = platform::ScriptedNotificationService();
        m_now = milliseconds(5'000);
    }

    void aLongRunEndingUnseenIsNotified_data() {
        QTest::addColumn<int>("runMs");
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("notified");
        QTest::newRow("a long run while the user looks elsewhere") << 60'000 << false << true;
        QTest::newRow("a long run watched to its end") << 60'000 << true << false;
        QTest::newRow("a short run while the user looks elsewhere") << 3'000 << false << false;
        // With the 10 second limit, 10000 ms elapsed is not over it while 10001 ms is, so the
        // comparison is strict.
        QTest::newRow("just at the limit is not long") << 10'000 << false << false;
        QTest::newRow("just over the limit is long") << 10'001 << false << true;
    }
    void aLongRunEndingUnseenIsNotified() {
        QFETCH(int, runMs);
        QFETCH(bool, windowActive);
        QFETCH(bool, notified);
        // The lambda captures this, so the clock returns m_now as it stands when asked, after the
        // test has moved it on.
        app::RunEndNotice notice(&m_service, std::chrono::seconds(10), [this] { return m_now; });
        notice.runStarted();
        m_now += milliseconds(runMs);
        QCOMPARE(notice.runEnded(windowActive), notified);
        QCOMPARE(m_service.sent().size(), notified ? 1 : 0);
        if (notified) {
            QCOMPARE(m_service.sent().first().first, QStringLiteral("Tamblor"));
            QVERIFY(m_service.sent().first().second.startsWith(
                QStringLiteral("Inserting images has ended.")));
        }
    }

    // Each run is timed from its own start; an end without a start says nothing.
    void eachRunIsTimedFromItsOwnStart() {
        app::RunEndNotice notice(&m_service, std::chrono::seconds(10), [this] { return m_now; });
        QVERIFY(!notice.runEnded(false));
        notice.runStarted();
        m_now += milliseconds(20'000);
        QVERIFY(notice.runEnded(false));
        // A second end without a new start returns false, so one run notifies at most once.
        QVERIFY(!notice.runEnded(false));
        notice.runStarted();
        m_now += milliseconds(2'000);
        // The 2 second run is timed from the second start, not the first, so it stays short and
        // sends nothing.
        QVERIFY(!notice.runEnded(false));
        QCOMPARE(m_service.sent().size(), 1);
    }

    void withoutAServiceNothingIsSent() {
        // With a null service, runEnded returns false even for a 60 second run that ended unseen.
        app::RunEndNotice notice(nullptr, std::chrono::seconds(10), [this] { return m_now; });
        notice.runStarted();
        m_now += milliseconds(60'000);
        QVERIFY(!notice.runEnded(false));
    }
};

QTEST_GUILESS_MAIN(TestRunEndNotice)
#include "tst_runendnotice.moc"
