/*
 * Tests two parsers of spreadsheet addresses through data rows. cellReference takes a single cell
 * and columnName a column alone. Each returns trimmed, upper-case text when the input is accepted
 * and an empty optional when it is refused, which value_or turns into the empty string the rows
 * expect.
 */
#include "optionswindow/CellText.h"

#include <QTest>

using namespace tamblor::optionswindow;

class TestCellText : public QObject {
    Q_OBJECT
private slots:
    void cells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: refused
        // Rows cover case and spaces, both bounds of the sheet, zero and leading zeros, and inputs
        // that are only part of a cell or more than one.
        QTest::newRow("a cell in capitals stays as it is") << "B3"
                                                           << "B3";
        QTest::newRow("small letters and spaces around are tidied") << " c4 "
                                                                    << "C4";
        // XFD is column 16384 (24·676 + 6·26 + 4) and 1048576 is the last row, so this is the
        // largest cell accepted.
        QTest::newRow("the last cell of a sheet") << "XFD1048576"
                                                  << "XFD1048576";
        QTest::newRow("a column past XFD") << "XFE1"
                                           << "";
        QTest::newRow("four letters") << "ZZZZ1"
                                      << "";
        // One row past 1048576, so it is refused even though the column is valid.
        QTest::newRow("a row past the last") << "A1048577"
                                             << "";
        QTest::newRow("row zero") << "A0"
                                  << "";
        // A row must be written without leading zeros, even though 01 would be row 1.
        QTest::newRow("a leading zero in the row") << "A01"
                                                   << "";
        QTest::newRow("a column alone") << "B"
                                        << "";
        QTest::newRow("a row alone") << "12"
                                     << "";
        QTest::newRow("a range") << "A1:B2"
                                 << "";
    }
    void cells() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // An empty expected value stands for refusal, so an accepted input can never be expected
        // to come out empty.
        QCOMPARE(cellReference(text).value_or(QString()), expected);
    }

    void columns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one letter") << "a"
                                    << "A";
        QTest::newRow("the last column") << "xfd"
                                         << "XFD";
        QTest::newRow("past the last column") << "XFE"
                                              << "";
        // Column names take letters only; a trailing row number makes the text a cell and it is
        // refused.
        QTest::newRow("a cell is no column") << "A1"
                                             << "";
        QTest::newRow("a number is no column") << "1"
                                               << "";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void columns() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(columnName(text).value_or(QString()), expected);
    }
};

QTEST_MAIN(TestCellText)
#include "tst_celltext.moc"
