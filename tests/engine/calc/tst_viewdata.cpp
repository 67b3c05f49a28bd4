#include "engine/calc/ViewData.h"

#include <QTest>

using namespace tamblor::engine::calc;

using Cell = std::optional<std::pair<int, int>>;
// The optional column and row pair must be a registered metatype before QFETCH can carry it.
Q_DECLARE_METATYPE(Cell)

class TestViewData : public QObject {
    Q_OBJECT
private slots:
    void readsTheCursorOfEachSheet_data();
    void readsTheCursorOfEachSheet();
};

// Checks cursorFromViewData, which reads one sheet's cursor column and row from LibreOffice's
// view-data string. It gives none when that sheet has no entry or the string is empty.
void TestViewData::readsTheCursorOfEachSheet_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<Cell>("cursor");
    // As LibreOffice 7.4 wrote it for a workbook whose second sheet has its cursor on C5.
    const QString twoSheets =
        QStringLiteral("100/60/0;1;tw:270;0/0/0/0/0/0/2/0/0/0/0;2/4/0/0/0/0/2/0/0/0/0");
    QTest::newRow("the first sheet's cursor") << twoSheets << 0 << Cell({0, 0});
    // The per-sheet entries follow "tw:270", separated by ';', and each starts with a zero-based
    // column and row: "2/4" is column C, row 5.
    QTest::newRow("the second sheet's cursor") << twoSheets << 1 << Cell({2, 4});
    QTest::newRow("a sheet past the last has none") << twoSheets << 2 << Cell();
    // Here '+' separates the fields instead of '/', and the row 20000 is read from the second
    // field.
    QTest::newRow("rows past 8192 are written with plus signs")
        << QStringLiteral("100/60/0;0;tw:270;3+20000+0+0+0+0+2+0+0+0+0") << 0 << Cell({3, 20000});
    // Without the "tw:" field, the first sheet's entry comes straight after the active-sheet
    // index.
    QTest::newRow("without the tab bar width the sheets follow the active sheet")
        << QStringLiteral("100/60/0;0;7/8/0/0/0/0/2/0/0/0/0") << 0 << Cell({7, 8});
    QTest::newRow("a sheet without view data has none")
        << QStringLiteral("100/60/0;0;tw:270;") << 0 << Cell();
    QTest::newRow("an empty string has none") << QString() << 0 << Cell();
}

void TestViewData::readsTheCursorOfEachSheet() {
    QFETCH(QString, data);
    QFETCH(int, sheet);
    QFETCH(Cell, cursor);
    QCOMPARE(cursorFromViewData(data, sheet), cursor);
}

QTEST_GUILESS_MAIN(TestViewData)
#include "tst_viewdata.moc"
