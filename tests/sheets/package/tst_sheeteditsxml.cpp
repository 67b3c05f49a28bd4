// Saving cell values, row heights, column widths and hyperlinks set after a sheet was opened:
// only the rows and elements that change are rewritten, the rest of the part stays as it was,
// and the saved file reads back with the new values.
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/sheets/package/CellsWorkbook.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor::sheets;

namespace {

// One change made through the model.
enum class Edit { Text, Number, Clear, RowHeight, ColumnWidth, Link };

// text holds the value for Text, Number and Link, and size holds the points for RowHeight and
// ColumnWidth. row and column are zero-based; RowHeight uses only the row and ColumnWidth only the
// column.
struct Change {
    Edit edit;
    int row;
    int column;
    QString text; // the text, number or link address
    double size = 0;
};

void apply(SheetModel& sheet, const Change& change) {
    const CellAddress cell{change.row, change.column};
    switch (change.edit) {
    case Edit::Text:
        sheet.setCellValue(cell, change.text);
        break;
    case Edit::Number:
        sheet.setCellValue(cell, change.text.toDouble());
        break;
    case Edit::Clear:
        sheet.setCellValue(cell, CellInput{});
        break;
    case Edit::RowHeight:
        sheet.changeRowHeight(change.row, change.size);
        break;
    case Edit::ColumnWidth:
        sheet.changeColumnWidth(change.column, change.size);
        break;
    case Edit::Link:
        sheet.addHyperlink(cell, change.text, QStringLiteral("caption"));
        break;
    }
}

// A cell the sheet does not hold reads as "(empty)", so a missing cell fails the comparison with a
// readable value.
QString shown(const SheetModel& sheet, int row, int column) {
    const Cell* cell = sheet.cells().find(row, column);
    return cell ? sheet.cells().displayText(*cell) : QStringLiteral("(empty)");
}

using Shown = QList<std::tuple<int, int, QString>>;

} // namespace

class SheetEditsXmlTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;

    // Reads the bytes of one part out of the saved zip, found by its path inside the package.
    QByteArray savedPart(const QString& path, const QString& part) {
        return zipEntries(path).value(part).bytes;
    }

private slots:
    // init runs before every data row, so each row opens in.xlsx and saves out.xlsx in a directory
    // of its own.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    // Each row gives the markup inside the worksheet element, the edits to make, markup that must
    // appear in the given order, markup that must survive unchanged, and the values shown after
    // reopening.
    void writesTheEditsKeepingTheRest_data() {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QList<Change>>("changes");
        // Markup the saved part must hold, in this order.
        QTest::addColumn<QList<QByteArray>>("expected");
        // Markup of the original that must stay byte for byte.
        QTest::addColumn<QList<QByteArray>>("kept");
        // (row, column, shown) after reopening.
        QTest::addColumn<Shown>("values");

        // Zero-based row 2, column 1 is B3, so the empty sheetData gains a single row r=3. The
        // pageMargins that follows must be left untouched.
        QTest::newRow("a number goes into an empty sheetData as a new row")
            << QByteArray("<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                          "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>")
            << QList<Change>{{Edit::Number, 2, 1, QStringLiteral("1.5")}}
            << QList<QByteArray>{"<sheetData><row r=\"3\"><c r=\"B3\"><v>1.5</v></c></row>"
                                 "</sheetData>"}
            << QList<QByteArray>{"<pageMargins left=\"0.7\""}
            << Shown{{2, 1, QStringLiteral("1.5")}};
        // Row 1, column 1 is B2, which goes between A2 and C2. A2 is shared string 0, the "first"
        // written with the test workbook. The new text is escaped as &lt;, &gt; and &amp;.
        QTest::newRow("a text between cells keeps their styles, formulas and order")
            << QByteArray("<sheetData><row r=\"2\" spans=\"1:3\" s=\"4\" customFormat=\"1\">"
                          "<c r=\"A2\" s=\"3\" t=\"s\"><v>0</v></c><c r=\"C2\" s=\"5\"><f>1+1</f>"
                          "<v>2</v></c></row><row r=\"9\"><c r=\"A9\"><v>7</v></c></row>"
                          "</sheetData>")
            << QList<Change>{{Edit::Text, 1, 1, QStringLiteral("photo <1> & co")}}
            << QList<QByteArray>{"<c r=\"A2\" s=\"3\" t=\"s\"><v>0</v></c>",
                                 "<c r=\"B2\" t=\"inlineStr\"><is><t>photo &lt;1&gt; &amp; co</t>"
                                 "</is></c>",
                                 "<c r=\"C2\" s=\"5\"><f>1+1</f><v>2</v></c>"}
            << QList<QByteArray>{"<row r=\"9\"><c r=\"A9\"><v>7</v></c></row>"}
            << Shown{{1, 0, QStringLiteral("first")},
                     {1, 1, QStringLiteral("photo <1> & co")},
                     {1, 2, QStringLiteral("2")}};
        // Setting 12 on A1 removes its f element but keeps s=7.
        QTest::newRow("a value over a formula drops the formula and keeps the style")
            << QByteArray("<sheetData><row r=\"1\"><c r=\"A1\" s=\"7\"><f>NOW()</f><v>4</v></c>"
                          "</row></sheetData>")
            << QList<Change>{{Edit::Number, 0, 0, QStringLiteral("12")}}
            << QList<QByteArray>{"<c r=\"A1\" s=\"7\"><v>12</v></c>"} << QList<QByteArray>{}
            << Shown{{0, 0, QStringLiteral("12")}};
        // Zero-based rows 0, 3 and 9 become r=1, r=4 and r=10. They land before r=3, between r=3
        // and r=6, and after r=6.
        QTest::newRow("rows are inserted in order before, between and after existing rows")
            << QByteArray("<sheetData><row r=\"3\"><c r=\"A3\"><v>3</v></c></row><row r=\"6\">"
                          "<c r=\"A6\"><v>6</v></c></row></sheetData>")
            << QList<Change>{{Edit::Text, 0, 0, QStringLiteral("one")},
                             {Edit::Text, 3, 0, QStringLiteral("four")},
                             {Edit::Text, 9, 0, QStringLiteral("ten")}}
            << QList<QByteArray>{"<row r=\"1\">", "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>",
                                 "<row r=\"4\">", "<row r=\"6\"><c r=\"A6\"><v>6</v></c></row>",
                                 "<row r=\"10\">"}
            << QList<QByteArray>{}
            << Shown{{0, 0, QStringLiteral("one")},
                     {2, 0, QStringLiteral("3")},
                     {3, 0, QStringLiteral("four")},
                     {9, 0, QStringLiteral("ten")}};
        // The row tags use a newline, a tab, spaces around = and single quotes. The new B cells
        // must still join rows 2 and 5 after their A cells.
        QTest::newRow("rows whose number follows a newline or a tab are found by that number")
            << QByteArray("<sheetData><row\nr=\"2\"><c r=\"A2\"><v>1</v></c></row><row\tr = '5'>"
                          "<c r=\"A5\"><v>5</v></c></row></sheetData>")
            << QList<Change>{{Edit::Text, 1, 1, QStringLiteral("two")},
                             {Edit::Text, 4, 1, QStringLiteral("five")}}
            << QList<QByteArray>{"<c r=\"A2\"><v>1</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>two"
                                 "</t></is></c></row>",
                                 "<c r=\"A5\"><v>5</v></c><c r=\"B5\" t=\"inlineStr\"><is><t>"
                                 "five</t></is></c></row></sheetData>"}
            << QList<QByteArray>{}
            << Shown{{1, 0, QStringLiteral("1")},
                     {1, 1, QStringLiteral("two")},
                     {4, 0, QStringLiteral("5")},
                     {4, 1, QStringLiteral("five")}};
        // B5 already has a location link. The new external link replaces it with r:id rId1 and
        // drops display, while A1's link stays as written.
        QTest::newRow("a link on a cell that had one replaces it, the other links stay")
            << QByteArray("<sheetData/><hyperlinks><hyperlink ref=\"A1\" location=\"Sheet1!C3\"/>"
                          "<hyperlink ref=\"B5\" location=\"Sheet1!A1\" display=\"old\"/>"
                          "</hyperlinks>")
            << QList<Change>{{Edit::Link, 4, 1, QStringLiteral("file:///pictures/b.jpg")}}
            << QList<QByteArray>{"<hyperlinks><hyperlink ref=\"A1\" location=\"Sheet1!C3\"/>"
                                 "<hyperlink ref=\"B5\" r:id=\"rId1\"/></hyperlinks>"}
            << QList<QByteArray>{} << Shown{{4, 1, QStringLiteral("caption")}};
        // E5 is row 4, column 4, so the dimension A1:B2 grows to A1:E5.
        QTest::newRow("the dimension grows to take in a new value")
            << QByteArray("<dimension ref=\"A1:B2\"/><sheetData><row r=\"2\"><c r=\"B2\"><v>1</v>"
                          "</c></row></sheetData>")
            << QList<Change>{{Edit::Text, 4, 4, QStringLiteral("far")}}
            << QList<QByteArray>{"<dimension ref=\"A1:E5\"/>"} << QList<QByteArray>{}
            << Shown{{4, 4, QStringLiteral("far")}};
        // With no cells present, the A1 dimension is not kept as a corner; the only value, at row
        // 3, column 2, makes the dimension C4.
        QTest::newRow("an empty sheet's dimension becomes the one cell given a value")
            << QByteArray("<dimension ref=\"A1\"/><sheetData/>")
            << QList<Change>{{Edit::Text, 3, 2, QStringLiteral("only")}}
            << QList<QByteArray>{"<dimension ref=\"C4\"/>"} << QList<QByteArray>{}
            << Shown{{3, 2, QStringLiteral("only")}};
        // C4 already lies within $A$1:$D$9, so the absolute reference stays as written.
        QTest::newRow("a dimension that holds the new value already stays")
            << QByteArray("<dimension ref=\"$A$1:$D$9\"/><sheetData/>")
            << QList<Change>{{Edit::Text, 3, 2, QStringLiteral("inside")}}
            << QList<QByteArray>{"<dimension ref=\"$A$1:$D$9\"/>"} << QList<QByteArray>{}
            << Shown{{3, 2, QStringLiteral("inside")}};
        // ht and customHeight are appended after the existing s and customFormat attributes.
        QTest::newRow("a row height is set on the row keeping its other attributes")
            << QByteArray("<sheetData><row r=\"2\" s=\"4\" customFormat=\"1\"><c r=\"A2\">"
                          "<v>1</v></c></row></sheetData>")
            << QList<Change>{{Edit::RowHeight, 1, 0, {}, 90}}
            << QList<QByteArray>{"<row r=\"2\" s=\"4\" customFormat=\"1\" ht=\"90\" "
                                 "customHeight=\"1\"><c r=\"A2\"><v>1</v></c></row>"}
            << QList<QByteArray>{} << Shown{{1, 0, QStringLiteral("1")}};
        // Column index 2 is column 3, so the range 1 to 5 splits into 1 to 2, 3, and 4 to 5. The
        // new range carries width 28.5703125 for 150 points and keeps style 2, which is checked
        // separately because its place among the attributes is not fixed here.
        QTest::newRow("a column width splits the range that held it, keeping its style")
            << QByteArray("<cols><col min=\"1\" max=\"5\" width=\"12\" style=\"2\" "
                          "customWidth=\"1\"/></cols><sheetData/>")
            << QList<Change>{{Edit::ColumnWidth, 0, 2, {}, 150}}
            << QList<QByteArray>{"<col min=\"1\" max=\"2\" width=\"12\" style=\"2\" "
                                 "customWidth=\"1\"/>",
                                 "<col min=\"3\" max=\"3\" width=\"28.5703125\"", "style=\"2\"",
                                 "<col min=\"4\" max=\"5\" width=\"12\" style=\"2\" "
                                 "customWidth=\"1\"/>"}
            << QList<QByteArray>{} << Shown{};
        // With no cols element, one is created right after sheetFormatPr and before sheetData, and
        // 75 points is written as width 14.28515625.
        QTest::newRow("a sheet without cols gets them before sheetData")
            << QByteArray("<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>")
            << QList<Change>{{Edit::ColumnWidth, 0, 1, {}, 75}}
            << QList<QByteArray>{"<sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"2\" "
                                 "max=\"2\" width=\"14.28515625\"",
                                 "<sheetData/>"}
            << QList<QByteArray>{} << Shown{};
        // The link adds an r namespace declaration to the part and a hyperlinks element between
        // sheetData and pageMargins.
        QTest::newRow("a hyperlink goes before the page margins and shows its text")
            << QByteArray("<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                          "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>")
            << QList<Change>{{Edit::Link, 4, 1, QStringLiteral("file:///pictures/a b.jpg")}}
            << QList<QByteArray>{"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
                                 "2006/relationships\"",
                                 "</sheetData><hyperlinks><hyperlink ref=\"B5\" r:id=\"rId1\"/>"
                                 "</hyperlinks><pageMargins"}
            << QList<QByteArray>{} << Shown{{4, 1, QStringLiteral("caption")}};
    }

    void writesTheEditsKeepingTheRest() {
        QFETCH(QByteArray, sheet);
        QFETCH(QList<Change>, changes);
        QFETCH(QList<QByteArray>, expected);
        QFETCH(QList<QByteArray>, kept);
        QFETCH(Shown, values);
        const QString path = m_dir->filePath(QStringLiteral("in.xlsx"));
        // The sheet is written with one shared string, "first", which the text row expects A2 to
        // show.
        QVERIFY(
            cellsworkbook::write(path, {cellsworkbook::sheetPart(sheet)}, "<si><t>first</t></si>"));
        auto book = m_application->openWorkbook(path);
        for (const Change& change : changes)
            apply(*book->sheet(1), change);
        // The model must count the edits as unsaved changes.
        QVERIFY(book->isModified());
        const QString out = m_dir->filePath(QStringLiteral("out.xlsx"));
        book->saveAs(out);

        const QByteArray part = savedPart(out, QStringLiteral("xl/worksheets/sheet1.xml"));
        // Each expected piece of markup is searched for from the end of the previous match, so the
        // list checks order as well as presence.
        qsizetype at = 0;
        for (const QByteArray& markup : expected) {
            const qsizetype found = part.indexOf(markup, at);
            QVERIFY2(found >= 0, (markup + " not in order in " + part).constData());
            at = found + markup.size();
        }
        for (const QByteArray& markup : kept)
            QVERIFY2(part.contains(markup), (markup + " lost from " + part).constData());

        // Reopening checks that the rewritten part also reads back correctly, not only that it
        // contains the expected markup.
        auto reopened = m_application->openWorkbook(out);
        for (const auto& [row, column, text] : values)
            QCOMPARE(shown(*reopened->sheet(1), row, column), text);
        // Heights and widths read back must equal the points that were set, within QCOMPARE's
        // tolerance for doubles.
        for (const Change& change : changes) {
            if (change.edit == Edit::RowHeight)
                QCOMPARE(reopened->sheet(1)->rowHeight(change.row), change.size);
            if (change.edit == Edit::ColumnWidth)
                QCOMPARE(reopened->sheet(1)->columnWidth(change.column), change.size);
        }
    }

    // The link target goes into the worksheet's relationships part as an External hyperlink
    // relationship, with & escaped as &amp;.
    void aHyperlinkTargetIsAnExternalRelationship() {
        const QString path = m_dir->filePath(QStringLiteral("in.xlsx"));
        QVERIFY(cellsworkbook::write(path, {cellsworkbook::sheetPart("<sheetData/>")}, {}));
        auto book = m_application->openWorkbook(path);
        book->sheet(1)->addHyperlink({0, 0}, QStringLiteral("file:///p/x&y.png"), {});
        const QString out = m_dir->filePath(QStringLiteral("out.xlsx"));
        book->saveAs(out);
        const QByteArray rels =
            savedPart(out, QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"));
        QVERIFY2(rels.contains("relationships/hyperlink\" Target=\"file:///p/x&amp;y.png\" "
                               "TargetMode=\"External\""),
                 rels.constData());
        // With no text given, the cell shows the address.
        QCOMPARE(shown(*m_application->openWorkbook(out)->sheet(1), 0, 0),
                 QStringLiteral("file:///p/x&y.png"));
    }

    // A workbook that was never opened from a file has no part to patch, so values, sizes and the
    // link are all written fresh. The link at row 3, column 2 becomes ref C4 with rId1.
    void aNewWorkbookSavesValuesSizesAndLinks() {
        auto book = m_application->addWorkbook();
        SheetModel& sheet = *book->sheet(1);
        sheet.setCellValue({0, 0}, QStringLiteral("name"));
        sheet.setCellValue({3, 1}, 2.25);
        sheet.changeRowHeight(3, 60);
        sheet.changeColumnWidth(1, 120);
        sheet.addHyperlink({3, 2}, QStringLiteral("https://example.org/"), QStringLiteral("site"));
        const QString out = m_dir->filePath(QStringLiteral("new.xlsx"));
        book->saveAs(out);
        auto reopened = m_application->openWorkbook(out);
        SheetModel& read = *reopened->sheet(1);
        QCOMPARE(shown(read, 0, 0), QStringLiteral("name"));
        QCOMPARE(shown(read, 3, 1), QStringLiteral("2.25"));
        QCOMPARE(shown(read, 3, 2), QStringLiteral("site"));
        QCOMPARE(read.rowHeight(3), 60.0);
        QCOMPARE(read.columnWidth(1), 120.0);
        const QByteArray part = savedPart(out, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(part.contains("<hyperlink ref=\"C4\" r:id=\"rId1\"/>"), part.constData());
    }
};

QTEST_GUILESS_MAIN(SheetEditsXmlTest)
#include "tst_sheeteditsxml.moc"
