/*
 * Tests the rule PointerState applies by itself. Over a push button the window pointer becomes
 * Custom, and over the background it becomes Default. An Hourglass set with setWindowPointer is
 * kept by both until it is set again, and busy() tells whether that Hourglass is current.
 */
#include "app/PointerState.h"

#include <QTest>

using namespace tamblor::app;

class TestPointerState : public QObject {
    Q_OBJECT
private slots:
    void policy_data();
    void policy();
    void listenerHearsEveryChange();
};

void TestPointerState::policy_data() {
    QTest::addColumn<MousePointer>("before");
    QTest::addColumn<bool>("overButton");
    QTest::addColumn<MousePointer>("after");
    QTest::newRow("a push button shows the hand")
        << MousePointer::Default << true << MousePointer::Custom;
    QTest::newRow("the background ends the hand")
        << MousePointer::Custom << false << MousePointer::Default;
    QTest::newRow("while busy a push button keeps the hourglass")
        << MousePointer::Hourglass << true << MousePointer::Hourglass;
    QTest::newRow("while busy the background keeps the hourglass")
        << MousePointer::Hourglass << false << MousePointer::Hourglass;
}

void TestPointerState::policy() {
    QFETCH(MousePointer, before);
    QFETCH(bool, overButton);
    QFETCH(MousePointer, after);
    PointerState state;
    state.setWindowPointer(before);
    // busy() is true exactly for the Hourglass rows, so it follows the pointer itself.
    QCOMPARE(state.busy(), before == MousePointer::Hourglass);
    if (overButton)
        state.pointerOverPushButton();
    else
        state.pointerOverBackground();
    QCOMPARE(state.windowPointer(), after);
}

void TestPointerState::listenerHearsEveryChange() {
    PointerState state;
    QList<int> heard;
    state.setListener([&](MousePointer p) { heard.append(int(p)); });
    // Trace: Hourglass is heard, and the push button while busy changes nothing and is not heard.
    // Then Default is heard, and the push button gives Custom, so three values arrive in that
    // order.
    state.setWindowPointer(MousePointer::Hourglass);
    state.pointerOverPushButton();
    state.setWindowPointer(MousePointer::Default);
    state.pointerOverPushButton();
    QCOMPARE(heard, (QList<int>{11, 0, 99}));
}

QTEST_GUILESS_MAIN(TestPointerState)
#include "tst_pointerstate.moc"
