// When an instance of the built-in application ends.
#include "sheets/app/InstanceLifetime.h"

#include <QtTest>

using tamblor::sheets::app::InstanceLifetime;

class TestInstanceLifetime : public QObject {
    Q_OBJECT

private slots:
    void events_data();
    void events();
};

// Events: "c<n>" connections now n, "v" visible, "h" hidden, "w" window closed, "t" the wait
// for a first connection is over.
void TestInstanceLifetime::events_data() {
    // Each row's events run in order against one fresh instance; ends says whether it has ended by
    // the last of them.
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("ends");
    QTest::newRow("an invisible instance ends when its caller lets go") << "c1 c0" << true;
    QTest::newRow("it lives while a second caller still holds it") << "c1 c2 c1" << false;
    QTest::newRow("a visible instance stays when every caller lets go") << "c1 v c0" << false;
    QTest::newRow("hidden again with nobody holding it, it ends") << "c1 v c0 h" << true;
    QTest::newRow("closing its window ends a visible instance") << "c1 v c0 w" << true;
    QTest::newRow("closing the window ends it even while held") << "c1 v w" << true;
    QTest::newRow("an instance nobody ever reached ends after the wait") << "t" << true;
    QTest::newRow("the wait ends nothing that is held") << "c1 t" << false;
    // An empty list splits into no events at all, so nothing is called.
    QTest::newRow("nothing ends before the first caller or the wait") << "" << false;
}

void TestInstanceLifetime::events() {
    QFETCH(QString, events);
    QFETCH(bool, ends);
    int endings = 0;
    // The callback counts endings, so the test can check that it runs once and only once.
    InstanceLifetime lifetime([&] { ++endings; });
    for (const QString& e : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The number follows the c: "c2" reports 2 connections, and a bare "c" gives 0.
        if (e.startsWith(QLatin1Char('c')))
            lifetime.connectionsChanged(e.mid(1).toInt());
        else if (e == QLatin1String("v"))
            lifetime.visibilityChanged(true);
        else if (e == QLatin1String("h"))
            lifetime.visibilityChanged(false);
        else if (e == QLatin1String("w"))
            lifetime.windowClosed();
        else if (e == QLatin1String("t"))
            lifetime.startTimeElapsed();
    }
    QCOMPARE(lifetime.ended(), ends);
    // An ended instance has called back exactly once; one that has not ended, never.
    QCOMPARE(endings, ends ? 1 : 0);
    lifetime.windowClosed(); // ending twice is still one ending
    // Closing the window ends an instance in every state these rows reach, so rows that had not
    // ended get their one ending now.
    QCOMPARE(endings, 1);
}

QTEST_MAIN(TestInstanceLifetime)
#include "tst_instancelifetime.moc"
