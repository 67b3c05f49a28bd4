/*
 * Checks how the package reader treats worksheet parts that are unusually deep, large or
 * repetitive, and how it reads column ranges and the active cell. workbook() builds a whole .xlsx
 * in memory whose sheets all point at one worksheet part holding the given markup before an empty
 * sheetData. open() writes that package to Book.xlsx and opens it through the SheetsApplication
 * that init makes fresh for each row. Refusals must come back as NotAWorkbook errors that name the
 * part and leave no workbook open.
 */
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/ColumnWidth.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;
using tamblor::ErrorKind;

namespace {

// These are the namespaces for the main spreadsheet markup and for relationships. kRel also
// prefixes the relationship Type URIs built below.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook whose sheets all name the worksheet part given; the part's body goes inside
// <worksheet>.
QByteArray workbook(const QByteArray& sheetBody, int sheets = 1) {
    // With sheets = 2 it lists S1 (sheetId 1, rId1) and S2 (sheetId 2, rId2), and both
    // relationships target worksheets/sheet1.xml, so every sheet reads the same part.
    QByteArray list, rels;
    for (int i = 1; i <= sheets; ++i) {
        list += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" +
                QByteArray::number(i) + "\" r:id=\"rId" + QByteArray::number(i) + "\"/>";
        rels += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Type=\"" + kRel +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    }
    QMap<QString, QByteArray> parts;
    parts[QStringLiteral("[Content_Types].xml")] =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
    parts[QStringLiteral("_rels/.rels")] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    parts[QStringLiteral("xl/workbook.xml")] = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" +
                                               kRel + "\"><sheets>" + list + "</sheets></workbook>";
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
        rels + "</Relationships>";
    // sheetBody goes before an empty sheetData, so the test markup sits where cols, sheetViews and
    // similar elements belong.
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] = "<worksheet xmlns=\"" + kMain +
                                                        "\" xmlns:r=\"" + kRel + "\">" + sheetBody +
                                                        "<sheetData/></worksheet>";
    return zipOf(parts);
}

// Reserving the whole size first stops the ten-million-element body from regrowing while it is
// built. A count of 0 gives an empty array.
QByteArray repeated(const QByteArray& text, int count) {
    QByteArray all;
    all.reserve(text.size() * count);
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

// Wraps a selection or pane in the single sheetView with workbookViewId 0.
QByteArray view(const QByteArray& inside) {
    return "<sheetViews><sheetView workbookViewId=\"0\">" + inside + "</sheetView></sheetViews>";
}

} // namespace

class PackageReaderTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;

    // Every call writes the same Book.xlsx and throws a ModelError if the write fails, so a test
    // can never go on to open bytes that were not written.
    std::shared_ptr<WorkbookModel> open(const QByteArray& bytes) {
        QString path = m_dir->filePath(QStringLiteral("Book.xlsx"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            throw ModelError(QStringLiteral("(not written)"));
        file.close();
        return m_application->openWorkbook(path);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    void partsBeyondWhatAnyWorkbookNeedsAreRefused_data() {
        QTest::addColumn<QByteArray>("sheetBody");
        QTest::addColumn<QString>("expected");
        // 300 nested extLst elements on their own already go past the 256-deep limit.
        QTest::newRow("elements nested 300 deep")
            << repeated("<extLst>", 300) + repeated("</extLst>", 300)
            << QStringLiteral("nested more than 256 deep");
        // The x element and its ten million children make 10,000,001 elements before worksheet and
        // sheetData are even counted.
        QTest::newRow("ten million and one tiny elements")
            << "<x>" + repeated("<a/>", 10'000'000) + "</x>"
            << QStringLiteral("more than 10000000 elements");
    }
    void partsBeyondWhatAnyWorkbookNeedsAreRefused() {
        QFETCH(QByteArray, sheetBody);
        QFETCH(QString, expected);
        try {
            open(workbook(sheetBody));
            // QFAIL returns from the function, so reaching it means no exception was thrown.
            QFAIL("the workbook was opened");
        } catch (const ModelError& error) {
            QVERIFY2(error.description().contains(expected), qPrintable(error.description()));
            QCOMPARE(error.kind(), ErrorKind::NotAWorkbook);
            QVERIFY2(error.description().contains(QStringLiteral("xl/worksheets/sheet1.xml")),
                     qPrintable(error.description()));
        }
        // A refused part must not leave a half-built workbook registered with the application.
        QCOMPARE(m_application->workbookCount(), 0);
    }

    void columnRangesGiveEachColumnItsLastWidth_data() {
        QTest::addColumn<QByteArray>("cols");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<double>("last");
        // Expected widths go through columnwidth::toPoints, giving the points the sheet reports
        // for 20 and 5 characters.
        const double wide = columnwidth::toPoints(20), narrow = columnwidth::toPoints(5);
        // Each of the 20,000 ranges covers all 16384 columns, which names 327,680,000 column
        // widths in all. The file must still open with every column at 20.
        QTest::newRow("a full-width range repeated 20,000 times")
            << repeated("<col min=\"1\" max=\"16384\" width=\"20\" customWidth=\"1\"/>", 20000)
            << wide << wide << wide;
        QTest::newRow("a later range wins where ranges overlap")
            << QByteArray("<col min=\"1\" max=\"16384\" width=\"20\"/><col min=\"2\" max=\"2\" "
                          "width=\"5\"/>")
            << wide << narrow << wide;
        // Column 2 is in both ranges and the later hidden one wins, so it and the last column read
        // 0 while column 1 keeps 20.
        QTest::newRow("a hidden range has no width")
            << QByteArray("<col min=\"1\" max=\"2\" width=\"20\"/><col min=\"2\" max=\"16384\" "
                          "width=\"20\" hidden=\"1\"/>")
            << wide << 0.0 << 0.0;
    }
    void columnRangesGiveEachColumnItsLastWidth() {
        QFETCH(QByteArray, cols);
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(double, last);
        auto sheet = open(workbook("<cols>" + cols + "</cols>"))->sheet(1);
        // Column indexes are zero-based, so 0, 1 and 16383 are the XML's columns 1, 2 and 16384.
        QCOMPARE(sheet->columnWidth(0), first);
        QCOMPARE(sheet->columnWidth(1), second);
        QCOMPARE(sheet->columnWidth(16383), last);
    }

    void picturesGoToTheSheetsOwnActiveCell_data() {
        QTest::addColumn<QByteArray>("sheetView");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // C5 is zero-based row 4, column 2.
        QTest::newRow("a sheet without panes")
            << view("<selection activeCell=\"C5\" sqref=\"C5\"/>") << 4 << 2;
        // The selection without a pane attribute belongs to the top-left pane and gives B2, which
        // is row 1, column 1, even though activePane names the bottom-left pane with A4.
        QTest::newRow("a frozen pane: the top-left pane's cell, not the active pane's")
            << view("<pane ySplit=\"3\" topLeftCell=\"A4\" activePane=\"bottomLeft\" "
                    "state=\"frozen\"/><selection activeCell=\"B2\" sqref=\"B2\"/>"
                    "<selection pane=\"bottomLeft\" activeCell=\"A4\" sqref=\"A4\"/>")
            << 1 << 1;
        // With no top-left selection the active cell falls back to A1 instead of taking the
        // bottom-left pane's A4.
        QTest::newRow("a frozen pane with only the active pane's selection: the first cell")
            << view("<pane ySplit=\"3\" topLeftCell=\"A4\" activePane=\"bottomLeft\" "
                    "state=\"frozen\"/><selection pane=\"bottomLeft\" activeCell=\"A4\" "
                    "sqref=\"A4\"/>")
            << 0 << 0;
    }
    void picturesGoToTheSheetsOwnActiveCell() {
        QFETCH(QByteArray, sheetView);
        QFETCH(int, row);
        QFETCH(int, column);
        auto sheet = open(workbook(sheetView))->activeSheet();
        QCOMPARE(sheet->activeCell(), (CellAddress{row, column}));
    }

    // Ten thousand sheets share one part. The test checks that findSheet matches s5000 to S5000
    // regardless of case, and that the sheet activated before saving is active again after
    // reopening.
    void thousandsOfSheetsSharingOnePartOpenAndSave() {
        auto opened = open(workbook(view("<selection activeCell=\"B2\" sqref=\"B2\"/>"), 10000));
        QCOMPARE(opened->sheetCount(), 10000);
        QCOMPARE(opened->sheet(10000)->name(), QStringLiteral("S10000"));
        QVERIFY(opened->findSheet(QStringLiteral("s5000")));
        opened->activateSheet(*opened->sheet(2));
        const QString saved = m_dir->filePath(QStringLiteral("Saved.xlsx"));
        opened->saveAs(saved);
        auto again = m_application->openWorkbook(saved);
        QCOMPARE(again->sheetCount(), 10000);
        QCOMPARE(again->activeSheet()->name(), QStringLiteral("S2"));
    }
};

QTEST_GUILESS_MAIN(PackageReaderTest)
#include "tst_packagereader.moc"
