/*
 * Tests two byte-level edits of a worksheet part. `setTabSelected` sets or removes the
 * `tabSelected` flag on the first `sheetView` only. `addDrawing` inserts a `drawing` element that
 * points at a relationship id, and declares the relationships namespace under a free prefix when
 * the root lacks it. Each `_data` function feeds rows to its test, which compares the whole result
 * byte for byte, so any reformatting elsewhere in the part fails.
 */
#include "sheets/model/ModelError.h"
#include "sheets/package/SheetPartEdit.h"

#include <QtTest>

using namespace tamblor::sheets;

namespace {

// The relationships namespace URI that `addDrawing` must find or declare. Expected outputs
// concatenate it, so whichever prefix is bound to it (`r`, `rel` or `r1`) decides the prefix of
// the drawing's `id` attribute.
const QByteArray kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

} // namespace

class SheetPartEditTest : public QObject {
    Q_OBJECT

private slots:
    void setsTheFirstViewsTabFlag_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QByteArray>("after");
        // The flag is written double-quoted as the view's first attribute, ahead of
        // `workbookViewId`.
        QTest::newRow("a view without the flag gains it")
            << QByteArray("<worksheet><sheetViews><sheetView workbookViewId=\"0\"/>"
                          "</sheetViews><sheetData/></worksheet>")
            << true
            << QByteArray("<worksheet><sheetViews><sheetView tabSelected=\"1\" "
                          "workbookViewId=\"0\"/></sheetViews><sheetData/></worksheet>");
        // A single-quoted `'0'` is rewritten as `"1"`, and only the first `sheetView` is touched.
        QTest::newRow("a flag of 0 becomes 1, the second view untouched")
            << QByteArray("<worksheet><sheetViews><sheetView tabSelected='0'/><sheetView/>"
                          "</sheetViews></worksheet>")
            << true
            << QByteArray("<worksheet><sheetViews><sheetView tabSelected=\"1\"/><sheetView/>"
                          "</sheetViews></worksheet>");
        // Clearing the flag drops the attribute together with the space before it. The `x:` prefix
        // and the child `selection` element are kept unchanged.
        QTest::newRow("a sheet no longer selected loses the flag")
            << QByteArray("<x:worksheet><x:sheetViews><x:sheetView tabSelected=\"1\" zoomScale="
                          "\"90\"><x:selection activeCell=\"B2\"/></x:sheetView></x:sheetViews>"
                          "</x:worksheet>")
            << false
            << QByteArray("<x:worksheet><x:sheetViews><x:sheetView zoomScale=\"90\"><x:selection "
                          "activeCell=\"B2\"/></x:sheetView></x:sheetViews></x:worksheet>");
        // With no `sheetViews` there is nothing to flag, so even `selected` = true returns the
        // bytes unchanged.
        QTest::newRow("a sheet without views stays as it was")
            << QByteArray("<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>") << true
            << QByteArray("<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>");
    }
    void setsTheFirstViewsTabFlag() {
        QFETCH(QByteArray, before);
        QFETCH(bool, selected);
        QFETCH(QByteArray, after);
        QCOMPARE(sheetpart::setTabSelected(before, selected, QStringLiteral("sheet1.xml")), after);
    }

    void placesTheDrawingReference_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // With nothing after `sheetData`, the drawing goes last, just before the root's end tag.
        QTest::newRow("last when nothing follows it")
            << "<worksheet xmlns:r=\"" + kR + "\"><sheetData/></worksheet>"
            << "<worksheet xmlns:r=\"" + kR + "\"><sheetData/><drawing r:id=\"rId7\"/></worksheet>";
        // The prefix is found by namespace URI, not by name, so `rel` is used. The drawing is
        // placed ahead of `tableParts` and `extLst`.
        QTest::newRow("before the table parts and the extensions")
            << "<worksheet xmlns:rel=\"" + kR +
                   "\"><sheetData/><tableParts count=\"0\"/><extLst/></worksheet>"
            << "<worksheet xmlns:rel=\"" + kR +
                   "\"><sheetData/><drawing rel:id=\"rId7\"/><tableParts count=\"0\"/>"
                   "<extLst/></worksheet>";
        // The declaration is inserted as the root's first attribute, before `a="1"`. The XML
        // declaration and newline before the root stay as they were.
        QTest::newRow("the relationships namespace declared when missing")
            << QByteArray("<?xml version=\"1.0\"?>\n<worksheet a=\"1\"><sheetData/></worksheet>")
            << "<?xml version=\"1.0\"?>\n<worksheet xmlns:r=\"" + kR +
                   "\" a=\"1\"><sheetData/><drawing r:id=\"rId7\"/></worksheet>";
        // Because `r` is bound to another URI, `r1` is chosen and declared first, and the existing
        // `r` declaration is kept.
        QTest::newRow("a prefix r taken by another namespace")
            << QByteArray("<worksheet xmlns:r=\"urn:other\"><sheetData/></worksheet>")
            << "<worksheet xmlns:r1=\"" + kR +
                   "\" xmlns:r=\"urn:other\"><sheetData/><drawing r1:id=\"rId7\"/></worksheet>";
        // The drawing takes the root's `x` prefix. The `<extLst>` inside the comment is not
        // treated as an element, so the drawing still goes at the end.
        QTest::newRow("a prefixed root, with a comment holding a tag")
            << "<x:worksheet xmlns:r=\"" + kR +
                   "\"><!-- <extLst> --><x:sheetData><x:row/></x:sheetData></x:worksheet>"
            << "<x:worksheet xmlns:r=\"" + kR +
                   "\"><!-- <extLst> --><x:sheetData><x:row/></x:sheetData><x:drawing "
                   "r:id=\"rId7\"/></x:worksheet>";
    }
    void placesTheDrawingReference() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(sheetpart::addDrawing(before, QStringLiteral("rId7"), QStringLiteral("s.xml")),
                 after);
    }

    void aPartWithoutARootIsRefused() {
        // A part holding only a comment has no root element, so `addDrawing` throws `ModelError`
        // instead of returning bytes.
        QVERIFY_THROWS_EXCEPTION(ModelError, sheetpart::addDrawing(QByteArray("<!-- only -->"),
                                                                   QStringLiteral("rId1"),
                                                                   QStringLiteral("s.xml")));
    }
};

QTEST_GUILESS_MAIN(SheetPartEditTest)
#include "tst_sheetpartedit.moc"
