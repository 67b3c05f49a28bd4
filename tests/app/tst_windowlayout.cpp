/*
 * Tests how controls follow a window that has grown past its first size. grownRect moves and
 * stretches one rectangle by fractional shares of the extra room. WindowLayout applies this to its
 * registered controls, starting from their first place each time. Read from the rows, the four
 * shares of a Growth move the control right, move it down, widen it and make it taller.
 */
#include "app/WindowLayout.h"

#include <QTest>
#include <QWidget>

using namespace tamblor::app;

// Lets Growth values travel through the QTest data table.
Q_DECLARE_METATYPE(tamblor::app::Growth)

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void controlsFollowTheExtraRoomByTheirShare_data() {
        QTest::addColumn<Growth>("growth");
        QTest::addColumn<QSize>("extra");
        QTest::addColumn<QRect>("placed");
        const QRect first(8, 42, 456, 169);
        QTest::newRow("no extra room: the first place")
            << Growth{0, 0, 1, 1} << QSize(0, 0) << first;
        QTest::newRow("the list takes all extra room")
            << Growth{0, 0, 1, 1} << QSize(200, 300) << QRect(8, 42, 656, 469);
        QTest::newRow("a button beside the list keeps its size, moved right")
            << Growth{1, 0, 0, 0} << QSize(200, 300) << QRect(208, 42, 456, 169);
        QTest::newRow("a control below moves down and widens")
            << Growth{0, 1, 1, 0} << QSize(200, 300) << QRect(8, 342, 656, 169);
        // With 201 extra pixels, half is 100.5. The left edge moves 100, to 108, yet the right
        // edge moves the full 201, from 463 to 664, so the width becomes 557.
        QTest::newRow("a right half moves by half and widens by half")
            << Growth{0.5, 1, 0.5, 0} << QSize(201, 0) << QRect(108, 42, 557, 169);
        // The left half widens by 100, so its right edge goes from 463 to 563. That matches the
        // 100 the right half's left edge moved, so the gap stays.
        QTest::newRow("a left half widens by half, rounded like the right half's left edge")
            << Growth{0, 1, 0.5, 0} << QSize(201, 0) << QRect(8, 42, 556, 169);
    }
    void controlsFollowTheExtraRoomByTheirShare() {
        QFETCH(Growth, growth);
        QFETCH(QSize, extra);
        QFETCH(QRect, placed);
        QCOMPARE(grownRect(QRect(8, 42, 456, 169), growth, extra), placed);
    }

    // Halves side by side keep the gap between them at every width.
    void halvesKeepTheirGap() {
        const QRect left(8, 218, 256, 27);
        const QRect right(272, 218, 256, 27);
        // Halving rounds only when dx is odd, so every width from 0 to 49 is checked.
        for (int dx = 0; dx < 50; ++dx) {
            const QRect l = grownRect(left, {0, 1, 0.5, 0}, QSize(dx, 0));
            const QRect r = grownRect(right, {0.5, 1, 0.5, 0}, QSize(dx, 0));
            QCOMPARE(r.left() - l.right(), right.left() - left.right());
            QCOMPARE(r.right(), right.right() + dx);
        }
    }

    void aSmallerWindowLeavesEverythingInPlace() {
        QWidget parent;
        auto* control = new QWidget(&parent);
        WindowLayout layout(QSize(536, 554));
        layout.add(control, QRect(8, 42, 456, 169), {0, 0, 1, 1});
        // The window is 236 pixels narrower and 346 taller than the first size of 536 by 554. The
        // lost width is ignored while the added height is given to the control.
        layout.apply(QSize(300, 900));
        QCOMPARE(control->geometry(), QRect(8, 42, 456, 169 + 346));
        // Each apply starts again from the first place, so a small window gives back the original
        // rectangle instead of adding to the last one.
        layout.apply(QSize(100, 100));
        QCOMPARE(control->geometry(), QRect(8, 42, 456, 169));
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
