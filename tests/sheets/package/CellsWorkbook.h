/*
 * Builds minimal spreadsheet (xlsx) packages by hand, so that reading code can be tested on exact
 * XML. sheetPart wraps sheet children in a worksheet element. write assembles the content types,
 * the package and workbook relationships, the workbook's sheet list and an optional shared-strings
 * part, then zips them with zipOf and writes the file. manyRows supplies the body of a large sheet
 * for tests of volume.
 */
#pragma once

#include "tests/sheets/package/ZipEntries.h"

#include <QFile>

// Hand-made workbooks whose sheets hold values, for tests of reading them.
namespace cellsworkbook {

// inside is inserted as raw text, so it must already be well-formed worksheet children such as
// cols or sheetData.
inline QByteArray sheetPart(const QByteArray& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
           inside + "</worksheet>";
}

// A workbook with the given sheet parts (named Sheet1, Sheet2, ...) and shared strings.
inline bool write(const QString& path, const QList<QByteArray>& sheets,
                  const QByteArray& sharedStrings) {
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // The trailing slash lets each relationship type be formed by appending its last segment. The
    // workbook's r namespace uses the same string with the slash chopped off.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/"
                       "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                       "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
                       "ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main +
                          "\" xmlns:r=\"" + rel.chopped(1) + "\"><sheets>";
    QByteArray workbookRels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                              "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                              "relationships\">";
    // Keyed by part path. QMap keeps keys sorted, so zipOf adds the entries in path order, not in
    // insertion order.
    QMap<QString, QByteArray> entries;
    // Sheet i gets the name Sheet i, sheetId i, relationship rIdi and the part
    // xl/worksheets/sheeti.xml. For two sheets the workbook lists Sheet1 with rId1 and Sheet2 with
    // rId2.
    for (int i = 1; i <= sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        workbook += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        workbookRels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel +
                        "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        entries.insert(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), sheets[i - 1]);
    }
    // An empty sharedStrings leaves out the part, its content type and its relationship
    // altogether. Otherwise the argument is wrapped in an sst element, so it must hold the sst's
    // children.
    if (!sharedStrings.isEmpty()) {
        types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        // The id rIdS cannot clash with the numeric rIdn ids of the sheets.
        workbookRels += "<Relationship Id=\"rIdS\" Type=\"" + rel +
                        "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        entries.insert(QStringLiteral("xl/sharedStrings.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + main + "\">" +
                           sharedStrings + "</sst>");
    }
    entries.insert(QStringLiteral("[Content_Types].xml"), types + "</Types>");
    entries.insert(QStringLiteral("_rels/.rels"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"" +
                       rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    entries.insert(QStringLiteral("xl/workbook.xml"), workbook + "</sheets></workbook>");
    entries.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels + "</Relationships>");
    QFile file(path);
    // Returns false if the file cannot be opened or nothing is written. Because zipOf returns
    // empty bytes when it cannot build the archive, write reports that as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(zipOf(entries)) > 0;
}

// A sheet of `rows` rows: a shared string, a number, a boolean and an inline string in each,
// every tenth row 30 pt high, and one width for all columns from B on.
inline QByteArray manyRows(int rows) {
    // One col element gives every column from 2 to 16384, that is B through the last column, the
    // width 14.
    QByteArray data = "<cols><col min=\"2\" max=\"16384\" width=\"14\" customWidth=\"1\"/></cols>"
                      "<sheetData>";
    // Reserves about 160 bytes a row up front, so a large row count does not regrow the buffer
    // repeatedly.
    data.reserve(qsizetype(rows) * 160);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        // In row r, A is shared string r % 2 (index 0 or 1), B is r * 1.5, C is boolean r % 2 and
        // D is the inline text Item r. Row 3 gives A=1, B=4.5, C=1 and D=Item 3. Rows 10, 20 and
        // so on also get ht 30.
        data += "<row r=\"" + n + "\"" + (r % 10 == 0 ? " ht=\"30\" customHeight=\"1\"" : "") +
                "><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(r % 2) +
                "</v></c><c r=\"B" + n + "\"><v>" + QByteArray::number(r * 1.5) +
                "</v></c><c r=\"C" + n + "\" t=\"b\"><v>" + QByteArray::number(r % 2) +
                "</v></c><c r=\"D" + n + "\" t=\"inlineStr\"><is><t>Item " + n +
                "</t></is></c></row>";
    }
    return sheetPart(data + "</sheetData>");
}

} // namespace cellsworkbook
