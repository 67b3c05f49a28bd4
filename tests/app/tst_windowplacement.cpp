/*
 * Checks two window-sizing functions against a screen of 1280 by 1024. restoredPlacement reads
 * stored "x,y,w,h" text and moves and sizes it onto the screen with a minimum of 200 by 150, or
 * gives no value when the text is unusable. openingSize cuts a first size of 536 by 554 to the
 * available area, using a scroll-bar width of 16.
 */
#include "app/WindowPlacement.h"

#include <QTest>

using namespace tamblor::app;

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void theStoredPlaceIsFittedToTheScreen_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("placed"); // null: no usable place
        QTest::newRow("a place on the screen is kept")
            << "100,50,700,600" << QRect(100, 50, 700, 600);
        QTest::newRow("a written place reads back")
            << placementText(QRect(3, 4, 640, 480)) << QRect(3, 4, 640, 480);
        QTest::newRow("a place off the right is moved back on")
            << "1200,50,700,600" << QRect(1280 - 700, 50, 700, 600);
        QTest::newRow("a place above the top is moved down")
            << "10,-300,700,600" << QRect(10, 0, 700, 600);
        QTest::newRow("a size larger than the screen is cut to it")
            << "0,0,3000,2000" << QRect(0, 0, 1280, 1024);
        // The size grows to the minimum passed in the test (200 by 150) while the corner at 5,5
        // stays.
        QTest::newRow("a size below the minimum grows to it")
            << "5,5,10,10" << QRect(5, 5, 200, 150);
        QTest::newRow("nothing stored") << "" << QRect();
        QTest::newRow("not four numbers") << "1,2,3" << QRect();
        QTest::newRow("a word for a number") << "1,2,wide,4" << QRect();
        QTest::newRow("an empty size") << "1,2,0,4" << QRect();
    }
    void theStoredPlaceIsFittedToTheScreen() {
        QFETCH(QString, stored);
        QFETCH(QRect, placed);
        const auto got = restoredPlacement(stored, QRect(0, 0, 1280, 1024), QSize(200, 150));
        // A null expected rectangle marks the rows where no value may come back.
        QCOMPARE(got.has_value(), !placed.isNull());
        if (got)
            QCOMPARE(*got, placed);
    }

    void theFirstSizeFitsTheScreen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");
        QTest::newRow("room enough: the first size") << QSize(1280, 1024) << QSize(536, 554);
        // 554 is higher than 512, so the height is cut to 512 and the width grows by the 16 passed
        // as the scroll-bar width: 536 + 16 = 552.
        QTest::newRow("too low: cut, and wider by the scroll bar")
            << QSize(640, 512) << QSize(536 + 16, 512);
        // The width 552 after adding the scroll bar passes 540, so the width is also cut to the
        // available 540.
        QTest::newRow("too low and narrow: cut both ways") << QSize(540, 400) << QSize(540, 400);
    }
    void theFirstSizeFitsTheScreen() {
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        QCOMPARE(openingSize(QSize(536, 554), available, 16), size);
    }
};

// QTEST_GUILESS_MAIN runs these rows under a QCoreApplication, so the test does not need a
// display.
QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
