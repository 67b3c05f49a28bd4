// "tamblor insert --into" over the workbooks of the shared corpus, made by other programs.
#include "tests/cli/CliFixture.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;
using namespace tamblor::testing;

namespace {
// The corpus folder with a trailing slash, so sub-folder and file names can be appended directly.
const QString kCorpus = QStringLiteral(TAMBLOR_CORPUS_DIR "/");

// Builds the relationships part name of a package part by putting "_rels/" before the file name
// and ".rels" after it. For example, "xl/worksheets/sheet1.xml" gives
// "xl/worksheets/_rels/sheet1.xml.rels". With no slash, lastIndexOf gives -1, so the result is
// "_rels/" plus the name plus ".rels".
QString relsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf('/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + ".rels";
}
} // namespace

class TestInsertCommandCorpus : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:
    void initTestCase() {
        // Fails once, up front, when the corpus is not there, rather than leaving the data
        // function to produce no rows.
        QVERIFY2(QDir(kCorpus + "excel").exists(), qPrintable(kCorpus + " holds no excel folder"));
    }
    void init() {
        // A fresh folder per data row, so the copy and pictures of one workbook never meet those
        // of the next.
        m_dir = std::make_unique<QTemporaryDir>();
        makePictureFolder(m_dir->path());
    }

    // Written back in place, a corpus workbook keeps every part the pictures did not touch.
    void keepsUntouchedPartsOfACorpusWorkbookInPlace_data() {
        QTest::addColumn<QString>("file");
        // One row per corpus file, sorted by name, so the row order stays the same from run to
        // run.
        for (const QString& file : QDir(kCorpus + "excel").entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(file)) << file;
    }
    void keepsUntouchedPartsOfACorpusWorkbookInPlace() {
        QFETCH(QString, file);
        const QString original = kCorpus + "excel/" + file;
        const QString copy = path(file);
        // The command writes in place, so it runs on a copy. The original stays untouched for
        // opening and for the byte comparison.
        QVERIFY(QFile::copy(original, copy));
        const CliResult result =
            runCli({"insert", "--into", copy, "--place", "below", path("pics")});
        sheets::XlsxStorage storage;
        sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
        // The active sheet of the untouched original supplies the part names, the sheet name and
        // the picture count from before the run.
        const auto sheet = application.openWorkbook(original)->activeSheet();
        // A chart sheet takes no pictures: each is named and the file stays a valid workbook.
        QCOMPARE(result.status, sheet->origin().worksheet ? 0 : 1);
        // Only these parts may differ: the content types, the workbook and its relationships, the
        // sheet part and its relationships, and the drawing part and its relationships when the
        // sheet has one.
        QStringList mayChange{"[Content_Types].xml", "xl/workbook.xml",
                              "xl/_rels/workbook.xml.rels", sheet->origin().partName,
                              relsOf(sheet->origin().partName)};
        if (!sheet->origin().drawingPart.isEmpty())
            mayChange << sheet->origin().drawingPart << relsOf(sheet->origin().drawingPart);
        const auto before = zipEntries(original);
        const auto after = zipEntries(copy);
        QVERIFY(!before.isEmpty());
        // Every entry of the original must still exist, and any entry outside mayChange must be
        // byte-for-byte equal. Entries that are new in the copy are allowed.
        for (auto it = before.begin(); it != before.end(); ++it) {
            QVERIFY2(after.contains(it.key()), qPrintable(it.key() + " is missing"));
            if (!mayChange.contains(it.key()))
                QVERIFY2(after.value(it.key()).bytes == it.value().bytes,
                         qPrintable(it.key() + " changed"));
        }
        const QList<Placed> placed = placedInFile(copy);
        qsizetype added = 0;
        for (const Placed& p : placed)
            added += p.sheet == sheet->name() ? 1 : 0;
        // Counts the pictures on that sheet after the run, minus those it held before. The
        // difference must be 6 for a worksheet and 0 for a chart sheet.
        QCOMPARE(added - sheet->pictureCount(), sheet->origin().worksheet ? 6 : 0);
    }
};

QTEST_GUILESS_MAIN(TestInsertCommandCorpus)
#include "tst_insertcommandcorpus.moc"
