#pragma once
// A stock list to match pictures to, shared by the tests of the matching run on every
// application: codes in column A under a heading, pictures named after them, and the picture
// each row must get.
#include "tests/sheets/package/CellsWorkbook.h"

#include <QImage>
#include <QStringList>
#include <QtTest>

namespace matchworkbook {

// Column A from row 2 (row 1 holds headings in A and B); B7 already holds a note.
inline QByteArray sheetData() {
    const auto text = [](const char* cell, const char* value) {
        return QByteArray("<c r=\"") + cell + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
               value + "</t></is></c>";
    };
    const auto number = [](const char* cell, const char* value) {
        return QByteArray("<c r=\"") + cell + "\"><v>" + value + "</v></c>";
    };
    const auto row = [](int r, const QByteArray& cells) {
        return "<row r=\"" + QByteArray::number(r) + "\">" + cells + "</row>";
    };
    return row(1, text("A1", "Code") + text("B1", "Photo")) + row(2, text("A2", "SKU-1")) +
           row(3, number("A3", "1001")) + row(4, text("A4", "00123")) +
           row(5, text("A5", "  sku-1 ")) + row(6, text("A6", "NOPE")) +
           row(7, text("A7", "1001") + text("B7", "old photo")) + row(8, number("A8", "123"));
}

inline void write(const QString& path) {
    QVERIFY(cellsworkbook::write(
        path, {cellsworkbook::sheetPart("<sheetData>" + sheetData() + "</sheetData>")},
        QByteArray()));
}

// A JPEG at 72 dpi, its size in points its size in pixels.
inline QString picture(const QString& folder, const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    const QString path = folder + QLatin1Char('/') + name;
    if (!image.save(path, "JPEG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Each picture a height of its own, so that a picture tells its name by its size. The list
// order: a repeated file name later in the list loses to the first.
inline QStringList pictures(const QString& folder) {
    return {picture(folder, QStringLiteral("SKU-1.jpg"), 60, 40),
            picture(folder, QStringLiteral("1001.jpg"), 50, 30),
            picture(folder, QStringLiteral("00123.jpg"), 80, 55),
            picture(folder, QStringLiteral("123.jpg"), 30, 25),
            picture(folder, QStringLiteral("orphan.jpg"), 20, 20)};
}

// The height (points) of each named picture.
inline double heightOf(const QString& name) {
    static const QMap<QString, double> heights{
        {"SKU-1", 40}, {"1001", 30}, {"00123", 55}, {"123", 25}, {"orphan", 20}};
    return heights.value(name, -1);
}

// The rows of the sheet and the picture each gets (empty: none).
inline void addRows() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("picture");
    QTest::newRow("a code as text gets its picture") << 2 << "SKU-1";
    QTest::newRow("a code stored as a number gets the picture of its digits") << 3 << "1001";
    QTest::newRow("a text with leading zeros gets the picture with the zeros") << 4 << "00123";
    QTest::newRow("a repeated code with spaces and mixed case gets the picture again")
        << 5 << "SKU-1";
    QTest::newRow("a name with no picture gets none") << 6 << "";
    QTest::newRow("an occupied picture cell gets none") << 7 << "";
    QTest::newRow("a number whose picture lacks the zeros gets that one") << 8 << "123";
}

// What the report says of this workbook and these pictures.
inline const char* kReport = "Rows that got a picture: 5.\n"
                             "Names with no picture (1): NOPE (A6).\n"
                             "Pictures that matched no row (1): orphan.jpg.\n"
                             "Picture cells that already held something, left as they were "
                             "(1): B7.";

} // namespace matchworkbook
