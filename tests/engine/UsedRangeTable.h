#pragma once
// The table that the in-process and the Calc tests both use for a sheet's used range: the rows of
// a workbook's first sheet and the used range's first row and row count it must report.
#include "tests/sheets/package/CellsWorkbook.h"

#include <QtTest>

namespace usedrange {

inline void addRows() {
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("a sheet without values is the cell A1 alone") << QByteArray() << 1 << 1;
    QTest::newRow("one value in the first row") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>5</v>"
                                                              "</c></row>")
                                                << 1 << 1;
    QTest::newRow("values from row 3 down to row 9, in two columns")
        << QByteArray("<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>code</t></is></c></row>"
                      "<row r=\"4\"><c r=\"A4\"><v>123</v></c></row>"
                      "<row r=\"9\"><c r=\"C9\"><v>1.5</v></c></row>")
        << 3 << 7;
    QTest::newRow("one value far down the sheet")
        << QByteArray("<row r=\"10000\"><c r=\"B10000\"><v>1</v></c></row>") << 10000 << 1;
}

// Writes the current row's workbook at path.
inline void writeWorkbook(const QString& path) {
    QFETCH(QByteArray, sheetData);
    QVERIFY(cellsworkbook::write(
        path, {cellsworkbook::sheetPart("<sheetData>" + sheetData + "</sheetData>")},
        QByteArray()));
}

} // namespace usedrange
