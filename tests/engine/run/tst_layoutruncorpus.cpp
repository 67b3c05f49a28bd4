// The layout run into a workbook another program made, read in place from the corpus: a
// catalogue with linked captions keeps every existing cell, style, filter, print setting and
// defined name, and names the caption cell that already held something.
#include "engine/run/LayoutRun.h"
#include "tests/engine/run/LayoutRunFixture.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QtTest>

using namespace tamblor::engine;
using layout::Caption;
using layout::Flow;

class TestLayoutRunCorpus : public QObject {
    Q_OBJECT

    std::unique_ptr<LayoutRunFixture> m_f;

private slots:
    void init() { m_f = std::make_unique<LayoutRunFixture>(); }
    void cleanup() { m_f.reset(); }

    // The corpus workbook is read in place and saved under a new name, so the corpus file itself
    // is never written. Pictures go from F1 downward with captions in column G, whose first cell
    // holds the table's heading.
    void aCatalogueBesideAFilteredTableKeepsTheWorkbook() {
        const QString book = QStringLiteral(TAMBLOR_CORPUS_DIR "/excel/defined_name01.xlsx");
        const auto before = zipEntries(book);
        // Fails at once if no parts were read from the corpus file.
        QVERIFY(!before.isEmpty());
        auto workbook = m_f->app->workbooks()->open(book);
        auto sheet = m_f->app->activeSheet();
        // Keeps F1 and G1 as first read, to compare after the reopen.
        const CellValue f1 = sheet->range("F1")->value(), g1 = sheet->range("G1")->value();
        // G1 must hold something so that the run refuses its caption.
        QVERIFY(!std::holds_alternative<std::monostate>(g1));
        // From F1 downwards, captions to the right: G1 holds the table's heading.
        const auto result = layOutPictures(
            *sheet, m_f->mixed(), {{{0, 5}, Flow::Below, 0, 2, true, Caption::Right}, true});
        // Only G1 is reported; G2 and G3 take the names of the second and third pictures.
        QCOMPARE(result.occupied, QStringList{QStringLiteral("G1")});
        const QString saved = m_f->files.filePath(QStringLiteral("catalogue.xlsx"));
        workbook->saveAs(saved);

        const auto after = zipEntries(saved);
        // Parts other than the sheet, its relationships and the content types must be present and
        // byte-identical; checking presence first names a part that is missing.
        for (const QString& part : before.keys()) {
            if (part == QStringLiteral("xl/worksheets/sheet1.xml") ||
                part == QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels") ||
                part == QStringLiteral("[Content_Types].xml"))
                continue;
            QVERIFY2(after.contains(part), qPrintable(part));
            QVERIFY2(after.value(part).bytes == before.value(part).bytes, qPrintable(part));
        }
        const QByteArray sheetPart = after.value(QStringLiteral("xl/worksheets/sheet1.xml")).bytes;
        // The sheet keeps the shared-string cells of F1 and G1, the filter and the page setup, and
        // it gains links in G2 and G3.
        for (const QByteArray& kept :
             {QByteArray("<c r=\"F1\" t=\"s\"><v>1</v></c><c r=\"G1\" t=\"s\"><v>0</v></c>"),
              QByteArray("<autoFilter ref=\"F1:G1\"/>"), QByteArray("<pageSetup paperSize=\"9\""),
              QByteArray("<hyperlink ref=\"G2\""), QByteArray("<hyperlink ref=\"G3\"")})
            QVERIFY2(sheetPart.contains(kept), (kept + " missing in " + sheetPart).constData());
        const QByteArray rels =
            after.value(QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels")).bytes;
        // The relationships keep the printer settings and hold an external target.
        QVERIFY2(rels.contains("printerSettings") && rels.contains("TargetMode=\"External\""),
                 rels.constData());

        // Reopens the saved copy, not the open workbook, so the checks read what was written.
        auto reopened = m_f->app->workbooks()->open(saved)->activeSheet();
        QCOMPARE(reopened->range("F1")->value(), f1);
        QCOMPARE(reopened->range("G1")->value(), g1);
        QCOMPARE(reopened->range("G2")->value(), CellValue(QStringLiteral("tall.jpg")));
        QCOMPARE(reopened->range("G3")->value(), CellValue(QStringLiteral("small.jpg")));
        QVERIFY(reopened->range("F2")->rowHeight() >= 82);
        QVERIFY(reopened->range("F1")->columnWidth() >= 102);
        QCOMPARE(reopened->pictures()->count(), 3);
        // Each picture was given its own cell, so each moves and sizes with it.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(reopened->pictures()->item(i)->placement(), Placement::MoveAndSize);
    }
};

QTEST_MAIN(TestLayoutRunCorpus)
#include "tst_layoutruncorpus.moc"
