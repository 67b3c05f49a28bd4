/*
 * Drives a PointerPolicy with synthetic mouse moves and reads the pointer it leaves in a shared
 * PointerState. Controls are registered first, as push buttons or as background. A move over one
 * then sets the window pointer, unless the state holds the hourglass.
 */
#include "app/PointerPolicy.h"
#include "app/PointerState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tamblor::app;

class TestPointerPolicy : public QObject {
    Q_OBJECT
private slots:
    void movesOverControlsSetTheWindowPointer();

private:
    // sendEvent hands the event straight to the widget, so the window never has to be shown and no
    // hit-testing chooses the receiver.
    static void moveOver(QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
};

void TestPointerPolicy::movesOverControlsSetTheWindowPointer() {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("Help"), &window);
    button->setGeometry(0, 0, 80, 30);
    auto* option = new QRadioButton(QStringLiteral("Option"), &window);
    option->setGeometry(0, 50, 80, 30);
    PointerState state;
    PointerPolicy policy(state);
    policy.watchPushButton(button);
    policy.watchBackground(&window);
    // The radio button is registered as background, so a move over it ends the hand just as the
    // window's own area does.
    policy.watchBackground(option);
    moveOver(button);
    QCOMPARE(state.windowPointer(), MousePointer::Custom);
    moveOver(option);
    QCOMPARE(state.windowPointer(), MousePointer::Default);
    moveOver(button);
    // A move on the window's empty lower right, outside both controls, counts as background as
    // well.
    QMouseEvent outside(QEvent::MouseMove, QPointF(150, 90), window.mapToGlobal(QPointF(150, 90)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &outside);
    QCOMPARE(state.windowPointer(), MousePointer::Default);
    // Once the pointer is the busy one, moves over either kind of control leave it alone.
    state.setWindowPointer(MousePointer::Hourglass);
    moveOver(button);
    moveOver(option);
    QCOMPARE(state.windowPointer(), MousePointer::Hourglass);
}

QTEST_MAIN(TestPointerPolicy)
#include "tst_pointerpolicy.moc"
