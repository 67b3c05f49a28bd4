// A worksheet part read in one pass: the values its cells show, its row heights and column
// widths, and refusals of damaged parts.
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetModel.h"
#include "sheets/package/ColumnWidth.h"
#include "sheets/package/SharedStrings.h"
#include "sheets/package/WorksheetReader.h"

#include <QtTest>

using namespace tamblor::sheets;

namespace {

// Wraps the given content in an XML declaration and a `worksheet` root. The root declares the main
// namespace as default and the relationships namespace as `r`, so `drawing r:id` in the content
// resolves.
QByteArray worksheet(const QByteArray& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
           inside + "</worksheet>";
}

// The cell's shown text, or "(empty)".
QString shown(const SheetModel& sheet, int row, int column) {
    const Cell* cell = sheet.cells().find(row, column);
    // Reports "(empty)" only when `find` returns no cell. Tests can therefore tell a cell that was
    // never created from one showing empty text.
    return cell ? sheet.cells().displayText(*cell) : QStringLiteral("(empty)");
}

} // namespace

class WorksheetReaderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SheetModel> m_sheet;

private slots:
    // Runs before every test function and data row, so each read starts from a new sheet. Shared
    // string 0 is "Name" and 1 is "00123". String 2 has two runs plus a phonetic `rPh` reading.
    void init() {
        m_sheet = std::make_unique<SheetModel>(QStringLiteral("Sheet1"));
        // Fills the string table owned by the sheet's cell store. The `t="s"` indices in the rows
        // below refer to this order.
        readSharedStrings(
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<si><t>Name</t></si><si><t>00123</t></si>"
            "<si><r><t>Bold</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> "
            "and plain</t></r><rPh sb=\"0\" eb=\"1\"><t>reading</t></rPh></si>"
            "</sst>",
            QStringLiteral("xl/sharedStrings.xml"), *m_sheet->cells().strings());
    }

    // Each row's cells are placed in row 1. The reference's letter names the single cell whose
    // shown text is checked.
    void readsWhatCellsShow_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("text");
        QTest::newRow("a shared string") << QByteArray("<c r=\"B1\" t=\"s\"><v>0</v></c>") << "B1"
                                         << "Name";
        // A shared string made of digits is text, so its leading zeros survive.
        QTest::newRow("a shared string of digits stays as written")
            << QByteArray("<c r=\"B1\" t=\"s\"><v>1</v></c>") << "B1"
            << "00123";
        // Runs are joined with their preserved leading space, "Bold" + " and plain". The `rPh`
        // text is left out.
        QTest::newRow("a rich shared string shows its runs without its phonetic reading")
            << QByteArray("<c r=\"B1\" t=\"s\"><v>2</v></c>") << "B1"
            << "Bold and plain";
        QTest::newRow("an inline string")
            << QByteArray("<c r=\"C1\" t=\"inlineStr\"><is><t>Tom &amp; Jerry</t></is></c>") << "C1"
            << "Tom & Jerry";
        QTest::newRow("an inline rich string")
            << QByteArray("<c r=\"C1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>b</t></r></is></c>")
            << "C1"
            << "ab";
        // `&#x41;` gives A and `&#66;` gives B. The CDATA section gives `&<` literally, and `&lt;`
        // adds `<`, making "AB&<<".
        QTest::newRow("character references and character data")
            << QByteArray("<c r=\"C1\" t=\"inlineStr\"><is><t>&#x41;&#66;<![CDATA[&<]]>&lt;"
                          "</t></is></c>")
            << "C1"
            << "AB&<<";
        QTest::newRow("a number as stored") << QByteArray("<c r=\"A1\"><v>1.5</v></c>") << "A1"
                                            << "1.5";
        // The stored text is shown rather than a reformatted number, so "1E+20" keeps its exponent
        // form.
        QTest::newRow("a large number keeps its exponent")
            << QByteArray("<c r=\"A1\" t=\"n\"><v>1E+20</v></c>") << "A1"
            << "1E+20";
        QTest::newRow("a boolean true") << QByteArray("<c r=\"D1\" t=\"b\"><v>1</v></c>") << "D1"
                                        << "TRUE";
        QTest::newRow("a boolean false") << QByteArray("<c r=\"D1\" t=\"b\"><v>0</v></c>") << "D1"
                                         << "FALSE";
        QTest::newRow("a formula shows its cached number")
            << QByteArray("<c r=\"E1\"><f>SUM(A1:A9)</f><v>45</v></c>") << "E1"
            << "45";
        QTest::newRow("a formula shows its cached text")
            << QByteArray("<c r=\"E1\" t=\"str\"><f>\"x\"&amp;\"y\"</f><v>xy</v></c>") << "E1"
            << "xy";
        QTest::newRow("a formula shows its cached boolean")
            << QByteArray("<c r=\"E1\" t=\"b\"><f>1=1</f><v>1</v></c>") << "E1"
            << "TRUE";
        QTest::newRow("a formula shows its cached error")
            << QByteArray("<c r=\"E1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>") << "E1"
            << "#DIV/0!";
        // "(empty)" here means no cell is found at E1 at all, not a cell with empty text.
        QTest::newRow("a formula without a cached value shows nothing")
            << QByteArray("<c r=\"E1\"><f>NOW()</f></c>") << "E1"
            << "(empty)";
        QTest::newRow("a styled cell without a value shows nothing")
            << QByteArray("<c r=\"E1\" s=\"3\"/>") << "E1"
            << "(empty)";
        // A `c` without `r` takes the column after the previous cell: after B1 comes C1.
        QTest::newRow("a cell without a reference follows the one before")
            << QByteArray("<c r=\"B1\"><v>1</v></c><c><v>2</v></c>") << "C1"
            << "2";
    }
    void readsWhatCellsShow() {
        QFETCH(QByteArray, row);
        QFETCH(QString, reference);
        QFETCH(QString, text);
        // `readInto` returns the drawing relationship id, which is empty when the part has no
        // `drawing` element.
        const QString drawing =
            WorksheetReader(worksheet("<sheetData><row r=\"1\">" + row + "</row></sheetData>"),
                            QStringLiteral("xl/worksheets/sheet1.xml"))
                .readInto(*m_sheet);
        QVERIFY(drawing.isEmpty());
        // Only single-letter references work here: "C1" gives column 2. The row is always index 0
        // because every row is `r="1"`.
        const int column = reference.at(0).unicode() - 'A';
        QCOMPARE(shown(*m_sheet, 0, column), text);
        // The largest row holds two cells, so more than two would mean the reader created cells
        // that were not written.
        QCOMPARE(m_sheet->cells().cellCount() <= 2, true);
    }

    // The `x` prefix is bound to the main namespace, so elements are recognised by namespace
    // rather than literal name. `r="3"` and B3 become row 2, column 1.
    void prefixedElementsAreReadLikeOthers() {
        WorksheetReader(
            "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<x:sheetData><x:row r=\"3\" ht=\"30\" customHeight=\"1\"><x:c r=\"B3\" t=\"s\">"
            "<x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>",
            QStringLiteral("xl/worksheets/sheet1.xml"))
            .readInto(*m_sheet);
        QCOMPARE(shown(*m_sheet, 2, 1), QStringLiteral("Name"));
        QCOMPARE(m_sheet->rowHeight(2), 30.0);
    }

    void readsRowHeightsAndColumnWidths() {
        WorksheetReader(worksheet("<sheetFormatPr defaultRowHeight=\"18\"/>"
                                  "<cols><col min=\"2\" max=\"3\" width=\"20\" customWidth=\"1\"/>"
                                  "<col min=\"4\" max=\"4\" width=\"9\" hidden=\"1\"/>"
                                  "<col min=\"5\" max=\"16384\" width=\"12.5\"/></cols>"
                                  "<sheetData><row r=\"2\" ht=\"42.75\" customHeight=\"1\"/>"
                                  "<row r=\"4\" hidden=\"1\"/><row r=\"5\" ht=\"900\"/>"
                                  "</sheetData><drawing r:id=\"rId7\"/>"),
                        QStringLiteral("xl/worksheets/sheet1.xml"))
            .readInto(*m_sheet);
        // Row 1 has no `ht`, so it takes `defaultRowHeight`.
        QCOMPARE(m_sheet->rowHeight(0), 18.0);
        QCOMPARE(m_sheet->rowHeight(1), 42.75);
        // A hidden row measures 0 even without `ht`.
        QCOMPARE(m_sheet->rowHeight(3), 0.0);
        // `ht="900"` is read as a capped value rather than refused.
        QCOMPARE(m_sheet->rowHeight(4), 409.5); // the largest height a row has
        QCOMPARE(m_sheet->columnWidth(0), m_sheet->defaultColumnWidth());
        QCOMPARE(m_sheet->columnWidth(2), m_sheet->columnWidth(1));
        // Width 20 is in the file's own unit and goes through `columnwidth::toPoints`. The test
        // allows the reader's result to differ from that by under 0.75 point.
        QVERIFY(qAbs(m_sheet->columnWidth(1) - columnwidth::toPoints(20)) < 0.75);
        QCOMPARE(m_sheet->columnWidth(3), 0.0);
        // The range from 5 to 16384 covers indices 4 through 16383, so the last column matches
        // index 4.
        QCOMPARE(m_sheet->columnWidth(16383), m_sheet->columnWidth(4));
        // Each <col> range is one entry, however many columns it spans.
        QCOMPARE(m_sheet->columnWidths().runs().size(), size_t(3));
        // `columnLeft` accumulates widths over runs, so adjacent lefts differ by exactly the
        // column's width.
        QCOMPARE(m_sheet->columnLeft(5) - m_sheet->columnLeft(4), m_sheet->columnWidth(4));
    }

    // The first view has a frozen pane whose own selection is A4, plus a selection without `pane`
    // at B2. The second view has H9. The expected {1, 1} is B2: the pane-less selection of the
    // first view wins, and the second view is ignored.
    void theActiveCellIsTheTopLeftPanes() {
        WorksheetReader(worksheet("<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"3\" "
                                  "topLeftCell=\"A4\" activePane=\"bottomLeft\" "
                                  "state=\"frozen\"/><selection activeCell=\"B2\"/><selection "
                                  "pane=\"bottomLeft\" activeCell=\"A4\"/></sheetView>"
                                  "<sheetView workbookViewId=\"1\"><selection activeCell=\"H9\"/>"
                                  "</sheetView></sheetViews><sheetData/>"),
                        QStringLiteral("xl/worksheets/sheet1.xml"))
            .readInto(*m_sheet);
        QCOMPARE(m_sheet->activeCell(), (CellAddress{1, 1}));
    }

    void returnsTheDrawingsRelationship() {
        const QString id = WorksheetReader(worksheet("<sheetData/><drawing r:id=\"rId7\"/>"),
                                           QStringLiteral("xl/worksheets/sheet1.xml"))
                               .readInto(*m_sheet);
        QCOMPARE(id, QStringLiteral("rId7"));
    }

    // Every row must make `readInto` throw a `ModelError` whose description contains the given
    // phrase.
    void refusesDamagedParts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("described");
        QTest::newRow("a part cut short")
            << worksheet("<sheetData><row r=\"1\"><c><v>1</v>").left(200) << "damaged";
        // One hundred thousand nested `a` elements exceed the depth limit of 256 that the message
        // quotes.
        QTest::newRow("elements nested ever deeper")
            << worksheet(QByteArray("<a>").repeated(100000)) << "nested more than 256 deep";
        // Any document type declaration is refused, whatever it declares.
        QTest::newRow("a document type, as entity expansion attacks use")
            << QByteArray("<!DOCTYPE worksheet [<!ENTITY a \"aaaa\">]>") + worksheet("")
            << "document type";
        QTest::newRow("an end tag that does not match")
            << worksheet("<sheetData><row></sheetData></row>") << "does not match";
        // `&bomb;` is not one of XML's predefined entities, and no declaration can supply it since
        // document types are refused.
        QTest::newRow("an unknown entity")
            << worksheet("<sheetData><row r=\"1\"><c t=\"str\"><v>&bomb;</v></c></row>"
                         "</sheetData>")
            << "unknown entity";
        QTest::newRow("an attribute without quotes")
            << worksheet("<sheetData><row r=1/></sheetData>") << "not quoted";
        QTest::newRow("a row number beyond the sheet")
            << worksheet("<sheetData><row r=\"1048577\"/></sheetData>") << "row number 1048577";
    }
    void refusesDamagedParts() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, described);
        // If no exception is thrown, `QFAIL` ends the row. An exception other than `ModelError`
        // escapes the catch and fails the test.
        try {
            WorksheetReader(bytes, QStringLiteral("xl/worksheets/sheet1.xml")).readInto(*m_sheet);
            QFAIL("the part was read");
        } catch (const ModelError& error) {
            // The full description is printed when it lacks the phrase, to show what was reported
            // instead.
            QVERIFY2(error.description().contains(described), qPrintable(error.description()));
        }
    }
};

QTEST_APPLESS_MAIN(WorksheetReaderTest)
#include "tst_worksheetreader.moc"
