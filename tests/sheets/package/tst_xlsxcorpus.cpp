/*
 * Runs every workbook in the corpus's excel folder through `SheetsApplication` against the
 * expectations parsed from the corpus README. One check confirms that opening yields the listed
 * sheets and picture positions. Another confirms that saving an unchanged workbook reproduces
 * every zip entry's bytes and compression method. A third adds a sheet and pictures, then confirms
 * that only the parts allowed to change did, and that a reopen gives the same layout. A separate
 * test rewrites image01.xlsx's drawing under each anchor kind, then moves, saves and reopens the
 * picture. `initTestCase` checks the README against the folder once, while `init` gives each run a
 * new temporary directory and application.
 */
#include "sheets/model/SheetsApplication.h"
#include "sheets/model/Units.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/sheets/package/CorpusReadme.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;

namespace {

// Built from the `TAMBLOR_CORPUS_DIR` macro. The trailing slash lets folder and file names be
// appended directly.
const QString kCorpus = QStringLiteral(TAMBLOR_CORPUS_DIR "/");

// The README rounds pixel figures to six significant digits.
bool samePixels(double points, double pixels) {
    // Converts points to pixels through `units::kPointsPerPixel` and accepts a difference below
    // 0.01 pixel.
    return qAbs(points / units::kPointsPerPixel - pixels) < 0.01;
}

// Gives the relationships part beside a part, e.g. "xl/worksheets/sheet1.xml" becomes
// "xl/worksheets/_rels/sheet1.xml.rels". With no slash, `lastIndexOf` returns -1, giving
// "_rels/name.rels".
QString relsOf(const QString& part) {
    int slash = part.lastIndexOf('/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + ".rels";
}

} // namespace

class XlsxCorpusTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    // Expected sheets and pictures per workbook, keyed by file name.
    QMap<QString, QList<CorpusSheet>> m_readme;

    // Adds one data row per corpus file, sorted by name and tagged with it. The three per-file
    // tests share it.
    void addWorkbookRows() {
        QTest::addColumn<QString>("file");
        const QStringList files = QDir(kCorpus + "excel").entryList(QDir::Files, QDir::Name);
        for (const QString& file : files)
            QTest::addRow("%s", qPrintable(file)) << file;
    }

private slots:
    void initTestCase() {
        QVERIFY2(QDir(kCorpus + "excel").exists(), qPrintable(kCorpus + " holds no excel folder"));
        m_readme = readCorpusReadme(kCorpus + "README.md");
        // The README must describe exactly as many workbooks as the folder holds.
        QCOMPARE(m_readme.size(), QDir(kCorpus + "excel").entryList(QDir::Files).size());
        int pictures = 0;
        // `std::as_const` keeps the range-for from detaching the shared `QMap`.
        for (const auto& sheets : std::as_const(m_readme)) {
            for (const CorpusSheet& sheet : sheets)
                pictures += sheet.pictures.size();
        }
        // Guards the README parser: the corpus lists this many DrawingML pictures.
        QCOMPARE(pictures, 61);
    }
    // QtTest calls this before each test function and each data row, so saved files and imported
    // images never collide between runs.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    void opensWithSheetsAndPicturesWhereTheReadmeSays_data() { addWorkbookRows(); }
    void opensWithSheetsAndPicturesWhereTheReadmeSays() {
        QFETCH(QString, file);
        auto workbook = m_application->openWorkbook(kCorpus + "excel/" + file);
        const QList<CorpusSheet>& expected = m_readme.value(file);
        QCOMPARE(workbook->name(), file);
        QCOMPARE(workbook->sheetCount(), expected.size());
        // The model numbers sheets and pictures from 1, while the README lists are indexed from 0.
        for (int s = 0; s < expected.size(); ++s) {
            auto sheet = workbook->sheet(s + 1);
            QCOMPARE(sheet->name(), expected[s].name);
            QCOMPARE(sheet->pictureCount(), expected[s].pictures.size());
            for (int p = 0; p < expected[s].pictures.size(); ++p) {
                const CorpusPicture& want = expected[s].pictures[p];
                auto got = sheet->picture(p + 1);
                QCOMPARE(got->name(), want.name);
                QCOMPARE(got->description(), want.description);
                // `columnAt` and `rowAt` turn the picture's top-left point into a cell index plus
                // the offset inside that cell, which is compared in pixels.
                auto column = sheet->columnAt(got->left());
                auto row = sheet->rowAt(got->top());
                QCOMPARE(column.index, want.column);
                QCOMPARE(row.index, want.row);
                QVERIFY(samePixels(column.offset, want.offsetX));
                QVERIFY(samePixels(row.offset, want.offsetY));
                QVERIFY2(samePixels(got->width(), want.width) &&
                             samePixels(got->height(), want.height),
                         qPrintable(QStringLiteral("%1: %2 x %3 px instead of %4 x %5")
                                        .arg(want.name)
                                        .arg(got->width() / 0.75)
                                        .arg(got->height() / 0.75)
                                        .arg(want.width)
                                        .arg(want.height)));
            }
        }
        // Reading a workbook must not leave it marked modified.
        QVERIFY(!workbook->isModified());
    }

    void savesAnUnchangedWorkbookAsItWas_data() { addWorkbookRows(); }
    void savesAnUnchangedWorkbookAsItWas() {
        QFETCH(QString, file);
        auto workbook = m_application->openWorkbook(kCorpus + "excel/" + file);
        // Saving untouched must reproduce every entry: the same names, the same bytes and the same
        // compression method.
        workbook->saveAs(m_dir->filePath(file));
        auto before = zipEntries(kCorpus + "excel/" + file);
        auto after = zipEntries(m_dir->filePath(file));
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.begin(); it != before.end(); ++it) {
            QVERIFY2(after.value(it.key()).bytes == it.value().bytes, qPrintable(it.key()));
            QCOMPARE(after.value(it.key()).method, it.value().method);
        }
    }

    void keepsUntouchedPartsWhenASheetAndPicturesAreAdded_data() { addWorkbookRows(); }
    void keepsUntouchedPartsWhenASheetAndPicturesAreAdded() {
        QFETCH(QString, file);
        QString original = kCorpus + "excel/" + file;
        auto workbook = m_application->openWorkbook(original);
        auto previouslyActive = workbook->activeSheet();
        int previousPictures = previouslyActive->pictureCount();
        // A picture is added to the previously active sheet only when its origin says it came from
        // a worksheet.
        bool worksheet = previouslyActive->origin().worksheet;
        if (worksheet)
            previouslyActive->insertPicture(kCorpus + "images/logo.gif");
        // The added sheet becomes the active one, which the reopen checks below.
        auto added = workbook->addSheet();
        added->insertPicture(kCorpus + "images/red.png");
        added->insertPicture(kCorpus + "images/red.png");
        QString saved = m_dir->filePath(file);
        workbook->saveAs(saved);

        // Only the parts that have to change may change.
        const QString sheetPart = previouslyActive->origin().partName;
        QStringList mayChange{"[Content_Types].xml", "xl/workbook.xml",
                              "xl/_rels/workbook.xml.rels", sheetPart, relsOf(sheetPart)};
        // The existing drawing part and its relationships may change only when the sheet already
        // had one. Otherwise any new drawing is a new entry not present before.
        if (worksheet && !previouslyActive->origin().drawingPart.isEmpty()) {
            mayChange << previouslyActive->origin().drawingPart
                      << relsOf(previouslyActive->origin().drawingPart);
        }
        auto before = zipEntries(original);
        auto after = zipEntries(saved);
        // Guards against an unreadable original, which would let every later loop pass without
        // checking anything.
        QVERIFY(!before.isEmpty());
        // New media never repeat bytes the package already held.
        for (auto it = after.begin(); it != after.end(); ++it) {
            // Only entries that are new and under xl/media/ are compared against all the original
            // entries' bytes.
            if (before.contains(it.key()) || !it.key().startsWith("xl/media/"))
                continue;
            for (auto old = before.begin(); old != before.end(); ++old)
                QVERIFY2(old.value().bytes != it.value().bytes,
                         qPrintable(it.key() + " repeats " + old.key()));
        }
        // Every original entry must survive, and any entry not in `mayChange` must keep its bytes.
        for (auto it = before.begin(); it != before.end(); ++it) {
            QVERIFY2(after.contains(it.key()), qPrintable(it.key() + " is missing"));
            if (!mayChange.contains(it.key()))
                QVERIFY2(after.value(it.key()).bytes == it.value().bytes,
                         qPrintable(it.key() + " changed"));
        }

        std::shared_ptr<WorkbookModel> reopened;
        // A second application reads the saved file, so the reopened model is built without the
        // instance that holds `workbook`.
        auto application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        reopened = application->openWorkbook(saved);
        QCOMPARE(reopened->sheetCount(), workbook->sheetCount());
        for (int s = 1; s <= workbook->sheetCount(); ++s) {
            auto want = workbook->sheet(s);
            auto got = reopened->sheet(s);
            QCOMPARE(got->name(), want->name());
            QCOMPARE(got->pictureCount(), want->pictureCount());
            for (int p = 1; p <= want->pictureCount(); ++p) {
                QCOMPARE(got->picture(p)->name(), want->picture(p)->name());
                // Positions must agree within 1e-4 point and widths within 1e-3 point after the
                // round trip.
                QVERIFY(qAbs(got->picture(p)->left() - want->picture(p)->left()) < 1e-4);
                QVERIFY(qAbs(got->picture(p)->top() - want->picture(p)->top()) < 1e-4);
                QVERIFY(qAbs(got->picture(p)->width() - want->picture(p)->width()) < 1e-3);
            }
        }
        QCOMPARE(reopened->activeSheet()->name(), added->name());
        if (worksheet) {
            // `sheetNumber` finds where the previously active sheet now sits, and it must hold
            // exactly one more picture.
            QCOMPARE(reopened->sheet(workbook->sheetNumber(*previouslyActive))->pictureCount(),
                     previousPictures + 1);
        }
    }

    // The same picture of image01.xlsx (red.png at E9, 24 x 24 pt) under each kind of anchor.
    void movesExistingPicturesOfEveryAnchorKind_data() {
        QTest::addColumn<QByteArray>("anchor");
        const QByteArray from = "<xdr:from><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff>"
                                "<xdr:row>8</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>";
        // 304800 EMU at 12,700 EMU per point is 24 pt in each direction.
        const QByteArray extent = "<xdr:ext cx=\"304800\" cy=\"304800\"/>";
        QTest::newRow("a two-cell anchor")
            << from + "<xdr:to><xdr:col>4</xdr:col><xdr:colOff>304800</xdr:colOff><xdr:row>9"
                      "</xdr:row><xdr:rowOff>114300</xdr:rowOff></xdr:to>";
        QTest::newRow("a one-cell anchor") << from + extent;
        // 2438400 EMU is 192 pt and 1524000 EMU is 120 pt, the same place as E9 in the other two
        // anchors.
        QTest::newRow("an absolute anchor") << "<xdr:pos x=\"2438400\" y=\"1524000\"/>" + extent;
    }
    void movesExistingPicturesOfEveryAnchorKind() {
        QFETCH(QByteArray, anchor);
        // Takes the tag's second word: "a two-cell anchor" gives "two-cell", and "an absolute
        // anchor" falls through to the last case.
        QString kind = QString::fromLatin1(QTest::currentDataTag()).section(' ', 1, 1);
        QByteArray element = kind == "two-cell"   ? "twoCellAnchor editAs=\"oneCell\""
                             : kind == "one-cell" ? "oneCellAnchor"
                                                  : "absoluteAnchor";
        // The element name without attributes, used for the closing tag.
        QByteArray name = element.split(' ').first();
        auto entries = zipEntries(kCorpus + "excel/image01.xlsx");
        QMap<QString, QByteArray> parts;
        for (auto it = entries.begin(); it != entries.end(); ++it)
            parts.insert(it.key(), it.value().bytes);
        QByteArray& drawing = parts["xl/drawings/drawing1.xml"];
        // Keeps the bytes before the first two-cell anchor, writes the new start tag and anchor
        // children, then resumes at `xdr:pic`, dropping the original from and to. Since every
        // closing tag is renamed, the drawing must hold a single anchor for the result to be well
        // formed.
        int start = drawing.indexOf("<xdr:twoCellAnchor");
        int pic = drawing.indexOf("<xdr:pic>");
        drawing = drawing.left(start) + "<xdr:" + element + ">" + anchor + drawing.mid(pic);
        drawing.replace("</xdr:twoCellAnchor>", "</xdr:" + name + ">");
        QString path = m_dir->filePath(QStringLiteral("anchored.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zipOf(parts));
        file.close();

        auto workbook = m_application->openWorkbook(path);
        auto picture = workbook->activeSheet()->picture(1);
        // Every anchor kind must place the picture at 192 by 120 pt with a 24 pt square size.
        QCOMPARE(picture->left(), 192.0);
        QCOMPARE(picture->top(), 120.0);
        QCOMPARE(picture->width(), 24.0);
        QCOMPARE(picture->height(), 24.0);
        picture->setLeft(300.75);
        picture->setTop(33);
        workbook->saveAs(m_dir->filePath(QStringLiteral("moved.xlsx")));
        QByteArray saved = zipEntries(m_dir->filePath(QStringLiteral("moved.xlsx")))
                               .value("xl/drawings/drawing1.xml")
                               .bytes;
        // The saved drawing must keep the anchor kind it was read with.
        QVERIFY2(saved.contains("<xdr:" + element + ">"), saved.constData());

        SheetsApplication again(m_storage, std::make_shared<ImageStore>(m_dir->path()));
        auto moved = again.openWorkbook(m_dir->filePath(QStringLiteral("moved.xlsx")))
                         ->activeSheet()
                         ->picture(1);
        // Left and top must come back exactly as set, with the size unchanged.
        QCOMPARE(moved->left(), 300.75);
        QCOMPARE(moved->top(), 33.0);
        QCOMPARE(moved->width(), 24.0);
        QCOMPARE(moved->height(), 24.0);
    }
};

QTEST_GUILESS_MAIN(XlsxCorpusTest)
#include "tst_xlsxcorpus.moc"
