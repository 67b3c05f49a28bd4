// A sheet's cell values: what each kind of value shows, order kept whatever order values come in.
#include "sheets/model/CellStore.h"
#include "sheets/model/ModelError.h"

#include <QtTest>

using namespace tamblor::sheets;

// Each test starts with a store that shares a string table of two entries: index 0 is shared
// first, index 1 is 00123.
class CellStoreTest : public QObject {
    Q_OBJECT

    std::shared_ptr<StringTable> m_strings;
    // Rebuilt by init() before every test, so cells never carry over from one test to the next.
    std::unique_ptr<CellStore> m_cells;

private slots:
    void init() {
        m_strings = std::make_shared<StringTable>();
        m_strings->append(u"shared first");
        m_strings->append(u"00123");
        // setStringNumber indices point into this shared table.
        m_cells = std::make_unique<CellStore>(m_strings);
    }

    void showsValuesAsStored_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The expected kind is held as an int and compared as an int, so CellKind needs no
        // meta-type registration.
        QTest::addColumn<int>("cellKind");
        QTest::newRow("a number with a fraction") << "n"
                                                  << "1.5"
                                                  << "1.5" << int(CellKind::Number);
        QTest::newRow("a number with an exponent keeps it") << "n"
                                                            << "1E+20"
                                                            << "1E+20" << int(CellKind::Number);
        QTest::newRow("a number's surrounding spaces are dropped")
            << "n"
            << " -0.25 "
            << "-0.25" << int(CellKind::Number);
        QTest::newRow("a number that is none is kept as text") << "n"
                                                               << "twelve"
                                                               << "twelve" << int(CellKind::Text);
        // Index 1 gives 00123, which must stay text, so the leading zeros that a number would lose
        // are kept.
        QTest::newRow("a shared string with leading zeros stays text")
            << "s"
            << "1"
            << "00123" << int(CellKind::Text);
        QTest::newRow("a text of its own") << "t"
                                           << "Café ☕"
                                           << "Café ☕" << int(CellKind::Text);
        QTest::newRow("true") << "b"
                              << "1"
                              << "TRUE" << int(CellKind::Boolean);
        QTest::newRow("false") << "b"
                               << "0"
                               << "FALSE" << int(CellKind::Boolean);
        QTest::newRow("an error code") << "e"
                                       << "#DIV/0!"
                                       << "#DIV/0!" << int(CellKind::Error);
        // Index 99 lies past the two-entry table; the cell still exists as text and shows as
        // empty.
        QTest::newRow("a shared string the table lacks shows nothing") << "s"
                                                                       << "99"
                                                                       << "" << int(CellKind::Text);
    }
    void showsValuesAsStored() {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, cellKind);
        // The kind letter chooses the setter. For s the stored text becomes an unsigned index; for
        // b, only 1 means true.
        if (kind == "n")
            m_cells->setNumber(4, 2, stored);
        else if (kind == "s")
            m_cells->setStringNumber(4, 2, stored.toUInt());
        else if (kind == "t")
            m_cells->setText(4, 2, stored);
        else if (kind == "b")
            m_cells->setBoolean(4, 2, stored == "1");
        else
            m_cells->setError(4, 2, stored);
        const Cell* cell = m_cells->find(4, 2);
        QVERIFY(cell);
        QCOMPARE(int(cell->kind), cellKind);
        QCOMPARE(m_cells->displayText(*cell), shown);
        // Only row 4, column 2 was set, so its neighbours in the same row and the same column must
        // stay absent.
        QCOMPARE(m_cells->find(4, 1), nullptr);
        QCOMPARE(m_cells->find(3, 2), nullptr);
    }

    void keepsRowsAndColumnsInOrderWhateverOrderValuesCome() {
        m_cells->setNumber(10, 5, u"3");
        m_cells->setNumber(2, 7, u"1");
        m_cells->setNumber(10, 1, u"2");
        m_cells->setNumber(6, 0, u"4");
        // Setting the same cell again replaces its value, so the count stays at 4 rather than 5.
        m_cells->setNumber(10, 5, u"5"); // replaces
        QCOMPARE(m_cells->cellCount(), size_t(4));
        QStringList seen;
        for (const CellStore::Row& row : m_cells->rows(0, 100))
            for (const Cell& cell : row.cells)
                seen << QStringLiteral("%1:%2=%3")
                            .arg(row.index)
                            .arg(cell.column)
                            .arg(m_cells->displayText(cell));
        // Rows come out in ascending order, and cells within a row in ascending column order,
        // whatever order they were set in.
        QCOMPARE(seen, QStringList({"2:7=1", "6:0=4", "10:1=2", "10:5=5"}));
        // rows(3, 9) takes in only row 6; rows(11, 90) lies past row 10, the last one set.
        QCOMPARE(m_cells->rows(3, 9).size(), size_t(1));
        QCOMPARE(m_cells->rows(11, 90).size(), size_t(0));
        QCOMPARE(m_cells->lastRow(), 10);
        // The largest column comes from row 2, not from the last row, so lastColumn looks across
        // all rows.
        QCOMPARE(m_cells->lastColumn(), 7);
    }

    // After shareStrings, both the cell's own text and the shared text it refers to are added to
    // the new table, whose size grows from 1 to 3; each cell still shows what it showed before.
    void textsMoveWithTheCellsToAnotherTable() {
        m_cells->setText(0, 0, u"mine");
        m_cells->setStringNumber(1, 0, 0);
        auto workbookTable = std::make_shared<StringTable>();
        workbookTable->append(u"other sheet's");
        m_cells->shareStrings(workbookTable);
        QCOMPARE(m_cells->displayText(*m_cells->find(0, 0)), QStringLiteral("mine"));
        QCOMPARE(m_cells->displayText(*m_cells->find(1, 0)), QStringLiteral("shared first"));
        QCOMPARE(workbookTable->size(), 3u);
    }

    void refusesCellsOutsideTheSheet() {
        // 1048576 rows and 16384 columns are each one past the last valid index. Both calls must
        // throw before storing anything, so the store stays empty.
        QVERIFY_THROWS_EXCEPTION(ModelError, m_cells->setNumber(1048576, 0, u"1"));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_cells->setBoolean(0, 16384, true));
        QVERIFY(m_cells->isEmpty());
    }
};

QTEST_APPLESS_MAIN(CellStoreTest)
#include "tst_cellstore.moc"
