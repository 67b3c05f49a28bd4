/*
 * Tests how a picture's size, position, rotation and flips change through the object model. init
 * builds an application over m_storage and an image store in a new temporary folder, then opens a
 * workbook. It makes cell C3 of the first sheet active (row 2, column 2, zero-based) and inserts a
 * JPEG there, which lands at left 96 and top 30 past two default columns and rows. Every test
 * starts from that picture. Invalid values must throw ModelError and leave the picture unchanged.
 */
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "tests/OrientedPicture.h"
#include "tests/sheets/model/RefusingStorage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace tamblor::sheets;

// A picture's size and frame as the object model changes them.
class PictureModelTest : public QObject {
    Q_OBJECT

    RefusingStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    std::shared_ptr<WorkbookModel> m_workbook;
    std::shared_ptr<PictureModel> m_picture; // 60 x 40 points at (48, 15)

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        m_workbook = m_application->addWorkbook();
        const QString path = m_dir->filePath(QStringLiteral("p.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(orientedJpeg(0, 80, 53)); // 96 DPI: 60 x 39.75 points
        file.close();
        m_workbook->sheet(1)->setActiveCell({2, 2});
        m_picture = m_workbook->sheet(1)->insertPicture(path);
        // Checks the inserted width before any test depends on it.
        QCOMPARE(m_picture->width(), 60.0);
    }

    void aSideSetScalesTheOtherWhileTheRatioIsLocked_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("setWidth");
        QTest::addColumn<double>("value");
        QTest::addColumn<QSizeF>("size");
        // With the ratio locked, the other side scales by the same factor. 30 / 60 halves 39.75 to
        // 19.875, and 79.5 / 39.75 doubles 60 to 120.
        QTest::newRow("locked, a width halves the height too")
            << true << true << 30.0 << QSizeF(30, 39.75 / 2);
        QTest::newRow("locked, a height doubles the width too")
            << true << false << 79.5 << QSizeF(120, 79.5);
        QTest::newRow("unlocked, only the width changes")
            << false << true << 30.0 << QSizeF(30, 39.75);
        QTest::newRow("unlocked, only the height changes")
            << false << false << 10.0 << QSizeF(60, 10);
    }
    void aSideSetScalesTheOtherWhileTheRatioIsLocked() {
        QFETCH(bool, locked);
        QFETCH(bool, setWidth);
        QFETCH(double, value);
        QFETCH(QSizeF, size);
        QVERIFY(m_picture->frame().lockAspectRatio); // inserted pictures keep their ratio
        m_picture->setLockAspectRatio(locked);
        setWidth ? m_picture->setWidth(value) : m_picture->setHeight(value);
        QVERIFY(qAbs(m_picture->width() - size.width()) < 1e-9);
        QVERIFY(qAbs(m_picture->height() - size.height()) < 1e-9);
        // Resizing keeps the top-left corner at C3, yet isMoved must still report true.
        QCOMPARE(m_picture->left(), 48.0 * 2);
        QCOMPARE(m_picture->top(), 15.0 * 2);
        QVERIFY(m_picture->isMoved());
    }

    void sizesNoSheetCanHoldAreRefused_data() {
        QTest::addColumn<double>("points");
        // Each value must be refused by both setWidth and setHeight, and both sides keep their
        // inserted size.
        QTest::newRow("negative") << -1.0;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << HUGE_VAL;
        QTest::newRow("beyond any sheet") << 2.0e9;
    }
    void sizesNoSheetCanHoldAreRefused() {
        QFETCH(double, points);
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->setWidth(points));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->setHeight(points));
        QCOMPARE(m_picture->width(), 60.0);
        QCOMPARE(m_picture->height(), 39.75);
    }

    void turnsThatAreNoNumberAreRefused() {
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->setRotation(std::nan("")));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->setRotation(HUGE_VAL));
        // A refused turn leaves the rotation at 0.
        QCOMPARE(m_picture->rotation(), 0.0);
    }

    void aTurnKeepsTheShownCornerAndSwapsSidesForAQuarter_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("swapped");
        // The angle is stored modulo 360 as a non-negative value, so -90 becomes 270 and 450
        // becomes 90. Width and height swap at 45, 90 and 270 here, but not at 30 or 180.
        QTest::newRow("a quarter turn right") << 90.0 << 90.0 << true;
        QTest::newRow("a half turn") << 180.0 << 180.0 << false;
        QTest::newRow("a quarter turn left, given negative") << -90.0 << 270.0 << true;
        QTest::newRow("a full turn and a quarter") << 450.0 << 90.0 << true;
        QTest::newRow("less than 45 degrees keeps the sides") << 30.0 << 30.0 << false;
        QTest::newRow("from 45 degrees the sides swap") << 45.0 << 45.0 << true;
    }
    void aTurnKeepsTheShownCornerAndSwapsSidesForAQuarter() {
        QFETCH(double, degrees);
        QFETCH(double, rotation);
        QFETCH(bool, swapped);
        m_picture->setRotation(degrees);
        QCOMPARE(m_picture->rotation(), rotation);
        QCOMPARE(m_picture->width(), swapped ? 39.75 : 60.0);
        QCOMPARE(m_picture->height(), swapped ? 60.0 : 39.75);
        // The left and top stay at 96 and 30 for every angle.
        QCOMPARE(m_picture->left(), 96.0);
        QCOMPARE(m_picture->top(), 30.0);
        // Turning back to 0 restores the unswapped sides.
        m_picture->setRotation(0);
        QCOMPARE(m_picture->width(), 60.0);
    }

    void aSecondFlipUndoesTheFirst() {
        // flip(true) toggles the horizontal flip and flip(false) the vertical one. So the second
        // flip(true) clears the horizontal flip while the vertical one stays set.
        m_picture->flip(true);
        QVERIFY(m_picture->frame().flipHorizontal);
        QVERIFY(!m_picture->frame().flipVertical);
        m_picture->flip(false);
        m_picture->flip(true);
        QVERIFY(!m_picture->frame().flipHorizontal);
        QVERIFY(m_picture->frame().flipVertical);
    }

    void aPictureOfADeletedSheetCannotBeChanged() {
        // A second sheet is added first so the workbook still has a sheet after the picture's
        // sheet is deleted. The picture object outlives its sheet, and every change to it must
        // then throw.
        m_workbook->addSheet();
        m_workbook->deleteSheet(*m_picture->sheet());
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->setWidth(10));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->setRotation(90));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->flip(true));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_picture->setLockAspectRatio(false));
    }
};

QTEST_MAIN(PictureModelTest)
#include "tst_picturemodel.moc"
