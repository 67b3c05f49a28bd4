/*
 * Tests the sheet model: renaming a sheet, where an inserted picture is placed and how large it
 * is, and how pictures are numbered and fetched. It also covers how an x position maps to a
 * column, and which positions and picture sizes a sheet refuses. init opens one workbook in an
 * application whose image store uses a fresh temporary folder, and keeps the workbook's first
 * sheet. Refused operations throw ModelError and leave the sheet as it was.
 */
#include "sheets/model/SheetsApplication.h"
#include "tests/TestData.h"
#include "tests/sheets/model/RefusingStorage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;

class SheetModelTest : public QObject {
    Q_OBJECT

    RefusingStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    std::shared_ptr<WorkbookModel> m_workbook;
    std::shared_ptr<SheetModel> m_sheet;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        m_workbook = m_application->addWorkbook();
        m_sheet = m_workbook->sheet(1);
    }

    void refusesSheetNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("described");
        // Each row is refused with a message holding the row's words, and the sheet keeps the name
        // Sheet1.
        QTest::newRow("an empty name") << QString() << QStringLiteral("cannot be empty");
        QTest::newRow("a name of 32 characters")
            << QString(32, QLatin1Char('x')) << QStringLiteral("longer than 31");
        // One row per forbidden character, each placed between two letters and named by its
        // Latin-1 code.
        for (QChar c : QStringLiteral(":\\/?*[]"))
            QTest::addRow("a name holding %c", c.toLatin1())
                << (QStringLiteral("a") + c + QStringLiteral("b"))
                << QStringLiteral("cannot contain");
        QTest::newRow("a name beginning with an apostrophe")
            << QStringLiteral("'quoted") << QStringLiteral("apostrophe");
        QTest::newRow("a name ending with an apostrophe")
            << QStringLiteral("quoted'") << QStringLiteral("apostrophe");
        // Names are compared without regard to case, so SHEET2 clashes with the Sheet2 that
        // addSheet made.
        QTest::newRow("another sheet's name in other letter case")
            << QStringLiteral("SHEET2") << QStringLiteral("already taken");
    }
    void refusesSheetNames() {
        QFETCH(QString, name);
        QFETCH(QString, described);
        m_workbook->addSheet(); // "Sheet2"
        try {
            m_sheet->setName(name);
            QFAIL("the name was taken");
        } catch (const ModelError& error) {
            QVERIFY2(error.description().contains(described), qPrintable(error.description()));
        }
        QCOMPARE(m_sheet->name(), QStringLiteral("Sheet1"));
    }

    void acceptsSheetNames_data() {
        QTest::addColumn<QString>("name");
        // 31 characters is accepted, while the refused rows reject 32.
        QTest::newRow("a name of 31 characters") << QString(31, QLatin1Char('x'));
        QTest::newRow("an apostrophe inside") << QStringLiteral("it's");
        // A sheet's own name in other letter case is no clash, so the check leaves out the sheet
        // being renamed.
        QTest::newRow("its own name in other letter case") << QStringLiteral("SHEET1");
        QTest::newRow("letters beyond ASCII and an ampersand") << QStringLiteral("Café & Café");
    }
    void acceptsSheetNames() {
        QFETCH(QString, name);
        m_sheet->setName(name);
        QCOMPARE(m_sheet->name(), name);
    }

    void insertsAtTheActiveCellsCornerAtNaturalSize() {
        m_sheet->setColumnWidth(0, 100.5);
        m_sheet->setRowHeight(1, 30);
        m_sheet->setActiveCell({3, 2}); // C4
        // The active cell is given as row then column, zero-based. Column A is 100.5 wide and B
        // keeps the default 48, so C starts at 148.5. Rows 0 and 2 keep the default 15 and row 1
        // is 30, so row 3 starts at 60. The picture's 150 × 60 points are its pixels at 96 DPI.
        auto picture = m_sheet->insertPicture(testDataPath(QStringLiteral("images/logo.png")));
        QCOMPARE(picture->left(), 100.5 + 48);
        QCOMPARE(picture->top(), 15 + 30 + 15.0);
        QCOMPARE(picture->width(), 150.0);
        QCOMPARE(picture->height(), 60.0);
        // The description is the file name without its folder.
        QCOMPARE(picture->description(), QStringLiteral("logo.png"));
    }

    void numbersPicturesInInsertionOrder() {
        auto first = m_sheet->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        auto second = m_sheet->insertPicture(testDataPath(QStringLiteral("images/blue.gif")));
        QCOMPARE(m_sheet->pictureCount(), 2);
        // Pictures are numbered from 1 in insertion order. Index 0 and one past the count both
        // throw.
        QCOMPARE(m_sheet->picture(1), first);
        QCOMPARE(m_sheet->picture(2), second);
        QCOMPARE(first->name(), QStringLiteral("Picture 1"));
        QCOMPARE(second->name(), QStringLiteral("Picture 2"));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_sheet->picture(0));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_sheet->picture(3));
    }

    void refusedPictureLeavesTheSheetAsItWas() {
        QVERIFY_THROWS_EXCEPTION(
            ModelError, m_sheet->insertPicture(testDataPath(QStringLiteral("images/notes.txt"))));
        QCOMPARE(m_sheet->pictureCount(), 0);
        // The refused insert used up no number, so the next picture is still Picture 1.
        auto next = m_sheet->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        QCOMPARE(next->name(), QStringLiteral("Picture 1"));
    }

    void locatesPointsInTheGrid_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("offset");
        // Columns: A 48, B 0 (hidden), C 90, D and on 48.
        QTest::newRow("the sheet's corner") << 0.0 << 0 << 0.0;
        QTest::newRow("inside the first column") << 47.25 << 0 << 47.25;
        // At 48 the zero-width column B is skipped, and x lands at the start of C.
        QTest::newRow("a hidden column is skipped") << 48.0 << 2 << 0.0;
        QTest::newRow("inside a wide column") << 100.0 << 2 << 52.0;
        // Columns A to C end at 138, and D, E and F add 3 × 48 to reach 282. So x = 288 lies 6
        // points into column index 6.
        QTest::newRow("default columns after the wide one") << 138.0 + 48 * 3 + 6 << 6 << 6.0;
        // 16383 is the last column index. An x past its left edge stays in that column, with an
        // offset larger than its width.
        QTest::newRow("beyond the last column stays in it")
            << 1e9 << 16383 << 1e9 - (138.0 + 48.0 * (16383 - 3));
    }
    void locatesPointsInTheGrid() {
        QFETCH(double, x);
        QFETCH(int, column);
        QFETCH(double, offset);
        m_sheet->setColumnWidth(1, 0);
        m_sheet->setColumnWidth(2, 90);
        auto at = m_sheet->columnAt(x);
        QCOMPARE(at.index, column);
        QVERIFY2(qAbs(at.offset - offset) < 1e-6, qPrintable(QString::number(at.offset)));
        // For every row, columnLeft of the found column plus the offset gives x back.
        QVERIFY(qAbs(m_sheet->columnLeft(at.index) + at.offset - x) < 1e-6);
    }

    void movesPicturesButNotBeforeTheSheet() {
        auto picture = m_sheet->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        picture->setLeft(300.5);
        // A negative top is clamped to the sheet's edge rather than refused, and the move marks
        // the workbook modified.
        picture->setTop(-20);
        QCOMPARE(picture->left(), 300.5);
        QCOMPARE(picture->top(), 0.0);
        QVERIFY(m_workbook->isModified());
    }

    void positionsNoSheetCanHoldAreRefused() {
        auto picture = m_sheet->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        QVERIFY_THROWS_EXCEPTION(ModelError, picture->setTop(qInf()));
        QVERIFY_THROWS_EXCEPTION(ModelError, picture->setLeft(qQNaN()));
        // 1e12 points is refused just like infinity and NaN, and the picture keeps its inserted
        // position at 0, 0.
        QVERIFY_THROWS_EXCEPTION(ModelError, picture->setLeft(1.0e12));
        QCOMPARE(picture->top(), 0.0);
        QCOMPARE(picture->left(), 0.0);
    }

    void picturesNoSheetCanHoldAreRefused_data() {
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<bool>("accepted");
        // Only the last row fits. Each of the others exceeds the width or height any sheet can
        // hold.
        QTest::newRow("a BMP claiming 2e9 x -2e9 pixels") << 2000000000 << -2000000000 << false;
        QTest::newRow("a BMP wider than 16,384 of the widest columns") << 30000000 << 1 << false;
        QTest::newRow("a BMP higher than every row at its highest") << 1 << 600000000 << false;
        QTest::newRow("a BMP of 40,000 x 45,000 pixels fits") << 40000 << 45000 << true;
    }
    void picturesNoSheetCanHoldAreRefused() {
        QFETCH(qint32, width);
        QFETCH(qint32, height);
        QFETCH(bool, accepted);
        // A 70-byte BMP: file header, 40-byte info header, 16 bytes of pixels.
        QByteArray bmp("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
        // Width and height follow as raw 32-bit values in the machine's byte order.
        for (qint32 value : {width, height})
            bmp.append(reinterpret_cast<const char*>(&value), 4); // little-endian machine
        // The 18 leading bytes, the two 4-byte sizes, 4 more header bytes, then 24 plus 16 zero
        // bytes make the 70 that the write must report.
        bmp.append(QByteArray("\x01\0\x18\0", 4)).append(QByteArray(24 + 16, '\0'));
        QString path = m_dir->filePath(QStringLiteral("huge.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bmp) == 70);
        file.close();
        try {
            // An accepted row must insert the picture. A refused row must name the size problem
            // and leave the sheet with no picture.
            auto picture = m_sheet->insertPicture(path);
            QVERIFY2(accepted, qPrintable(QString::number(picture->width())));
        } catch (const ModelError& error) {
            QVERIFY2(!accepted, qPrintable(error.description()));
            QVERIFY2(error.description().contains(QStringLiteral("larger than any sheet can hold")),
                     qPrintable(error.description()));
            QCOMPARE(m_sheet->pictureCount(), 0);
        }
    }

    void chartSheetsTakeNoPictures() {
        // A sheet whose origin is not a worksheet refuses any picture.
        SheetOrigin chart;
        chart.worksheet = false;
        auto sheet = m_workbook->appendSheet(QStringLiteral("Chart1"), chart);
        QVERIFY_THROWS_EXCEPTION(
            ModelError, sheet->insertPicture(testDataPath(QStringLiteral("images/red.png"))));
    }
};

QTEST_GUILESS_MAIN(SheetModelTest)
#include "tst_sheetmodel.moc"
