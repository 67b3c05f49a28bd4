/*
 * Round-trips workbooks through XlsxStorage and checks what comes back, what is written and what
 * is refused. Tests build a workbook in the application that init() creates and save it to a
 * per-test temporary folder. They then either reopen it in a second application via reopen and
 * compare both models with compareWorkbooks, or read the package with zipEntries and inspect
 * parts, compression methods and content types. One data-driven test alters a picture's source
 * file between insertion and save with change() and expects the saved media to hold the bytes read
 * at insertion. Another writes non-workbook files and expects a ModelError of kind NotAWorkbook.
 */
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/model/Units.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/TestData.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <memory>

using namespace tamblor::sheets;
using tamblor::ErrorKind;

namespace {

// What happens to a picture file between its insertion and the save.
enum class Change { Overwritten, Truncated, Grown, Replaced, Deleted };

// Declared ahead so largeJpeg can read the small JPEG with it.
QByteArray fileBytes(const QString& path);

// A JPEG of more than 2 MB: a small one with comment segments after its start marker.
QByteArray largeJpeg() {
    QByteArray small = fileBytes(testDataPath(QStringLiteral("images/yellow.jpg")));
    QByteArray bytes = small.left(2);
    // 40 segments of 4 + 65533 bytes add 2,621,480 bytes, so the result passes 2 MB (2 << 20 =
    // 2,097,152) whatever the small file's size.
    for (int i = 0; i < 40; ++i) {
        bytes.append("\xFF\xFE\xFF\xFF", 4); // a comment of 65533 bytes
        bytes.append(QByteArray(65533, char('a' + i % 26)));
    }
    return bytes + small.mid(2);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a deleted picture reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Alters the file at path in one of five ways; a failed check returns from this helper only and is
// recorded for the running test, which goes on.
void change(const QString& path, Change how) {
    QFile file(path);
    switch (how) {
    case Change::Overwritten: { // same size, same file, other bytes in the middle
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray middle(64, 'x');
        // Writes 64 bytes from the middle onward, keeping the size: a 1000-byte file gets x at
        // bytes 500 to 563.
        QVERIFY(file.seek(file.size() / 2));
        QCOMPARE(file.write(middle), qint64(middle.size()));
        break;
    }
    case Change::Truncated:
        // QFile resizes by path without being opened, keeping the first third of the bytes.
        QVERIFY(file.resize(file.size() / 3));
        break;
    case Change::Grown:
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write(QByteArray(4096, 'y')), qint64(4096));
        break;
    case Change::Replaced: {
        QString other = path + QStringLiteral(".new");
        QFile::copy(testDataPath(QStringLiteral("images/red.png")), other);
        // The rename puts a different file at the same path in one step, so the path now names
        // red.png's contents instead of the inserted file.
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(path).constData()) == 0);
        break;
    }
    case Change::Deleted:
        QVERIFY(QFile::remove(path));
        break;
    }
}

} // namespace

// Lets Change be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Change)

namespace {

// Positions survive a save to the EMU.
bool sameEmu(double a, double b) {
    // Equal when both values convert to the same EMU count, so double differences smaller than
    // that pass.
    return units::pointsToEmu(a) == units::pointsToEmu(b);
}

} // namespace

class XlsxRoundTripTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    std::shared_ptr<WorkbookModel> m_workbook;

    // Opens the saved file in a second application with its own image store over the same folder,
    // so nothing comes from the first application's state; the caller holds the returned
    // application while it uses the opened workbook.
    std::unique_ptr<SheetsApplication> reopen(const QString& path,
                                              std::shared_ptr<WorkbookModel>& opened) {
        auto application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        opened = application->openWorkbook(path);
        return application;
    }

    // Compares sheet count, active sheet number and, per sheet, name, active cell and pictures in
    // order; positions must match to the EMU, sizes within two EMU expressed in points, and image
    // bytes exactly.
    void compareWorkbooks(const WorkbookModel& built, const WorkbookModel& opened) {
        QCOMPARE(opened.sheetCount(), built.sheetCount());
        QCOMPARE(opened.sheetNumber(*opened.activeSheet()),
                 built.sheetNumber(*built.activeSheet()));
        for (int s = 1; s <= built.sheetCount(); ++s) {
            auto expected = built.sheet(s);
            auto actual = opened.sheet(s);
            QCOMPARE(actual->name(), expected->name());
            QCOMPARE(actual->activeCell(), expected->activeCell());
            QCOMPARE(actual->pictureCount(), expected->pictureCount());
            for (int p = 1; p <= expected->pictureCount(); ++p) {
                auto want = expected->picture(p);
                auto got = actual->picture(p);
                QCOMPARE(got->name(), want->name());
                QCOMPARE(got->description(), want->description());
                QVERIFY2(sameEmu(got->left(), want->left()) && sameEmu(got->top(), want->top()),
                         qPrintable(QStringLiteral("%1 on %2 at %3,%4 instead of %5,%6")
                                        .arg(want->name(), expected->name())
                                        .arg(got->left())
                                        .arg(got->top())
                                        .arg(want->left())
                                        .arg(want->top())));
                QVERIFY(qAbs(got->width() - want->width()) <= 1 / units::kEmuPerPoint * 2);
                QVERIFY(qAbs(got->height() - want->height()) <= 1 / units::kEmuPerPoint * 2);
                QCOMPARE(got->image()->bytes(), want->image()->bytes());
            }
        }
    }

    // The bytes of a saved workbook with one picture.
    QByteArray workbookWithPicture() {
        // Builds in its own folder and application, so it needs nothing that init() sets and can
        // run from a data function.
        QTemporaryDir dir;
        SheetsApplication application(m_storage, std::make_shared<ImageStore>(dir.path()));
        auto workbook = application.addWorkbook();
        workbook->activeSheet()->insertPicture(testDataPath(QStringLiteral("images/logo.png")));
        workbook->saveAs(dir.filePath(QStringLiteral("book.xlsx")));
        QFile file(dir.filePath(QStringLiteral("book.xlsx")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        m_workbook = m_application->addWorkbook();
    }

    void givesBackWhatWasBuilt_data() {
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("customGrid");
        QTest::addColumn<int>("extraSheets");
        QTest::newRow("one sheet without pictures") << QStringList{} << false << 0;
        QTest::newRow("every format on one sheet")
            << QStringList{"red.png",   "red.jpg", "blue.gif",      "red.bmp",
                           "frame.emf", "box.wmf", "red_300dpi.jpg"}
            << false << 0;
        QTest::newRow("pictures over custom widths and heights on three sheets")
            << QStringList{"logo.png", "yellow.jpg", "red.png"} << true << 2;
    }
    // step counts pictures across all sheets, so each gets its own position: the one at step 2
    // lies 21 pt from the left and 7.5 pt below the previous picture's bottom, while each sheet's
    // first picture starts from 0 plus its step.
    void givesBackWhatWasBuilt() {
        QFETCH(QStringList, pictures);
        QFETCH(bool, customGrid);
        QFETCH(int, extraSheets);
        for (int s = 0; s < extraSheets; ++s)
            m_workbook->addSheet();
        int step = 0;
        for (const auto& sheet : m_workbook->sheets()) {
            // The same grid on every sheet: a wider column 2, a zero-width column 4, a taller row
            // 3 and an active cell away from the first cell.
            if (customGrid) {
                sheet->setColumnWidth(2, 171.75);
                sheet->setColumnWidth(4, 0);
                sheet->setRowHeight(3, 75);
                sheet->setActiveCell({3, 2});
            }
            double below = 0;
            for (const QString& name : pictures) {
                auto picture = sheet->insertPicture(testDataPath(QStringLiteral("images/") + name));
                picture->setTop(below + 3.75 * step);
                picture->setLeft(10.5 * step++);
                below = picture->top() + picture->height();
            }
        }
        // Making the last sheet active checks that an active sheet other than the first survives
        // the save.
        m_workbook->activateSheet(*m_workbook->sheet(m_workbook->sheetCount()));
        QString path = m_dir->filePath(QStringLiteral("built.xlsx"));
        m_workbook->saveAs(path);
        // saveAs renames the workbook after the file and clears its modified flag.
        QCOMPARE(m_workbook->name(), QStringLiteral("built.xlsx"));
        QVERIFY(!m_workbook->isModified());
        std::shared_ptr<WorkbookModel> opened;
        auto application = reopen(path, opened);
        QCOMPARE(opened->name(), QStringLiteral("built.xlsx"));
        compareWorkbooks(*m_workbook, *opened);
        // Only the first sheet's grid is checked after reopening.
        if (customGrid) {
            QCOMPARE(opened->sheet(1)->columnWidth(2), 171.75);
            QCOMPARE(opened->sheet(1)->columnWidth(4), 0.0);
            QCOMPARE(opened->sheet(1)->rowHeight(3), 75.0);
        }
    }

    void writesPicturesTheWayTheApplicationDoes() {
        auto sheet = m_workbook->activeSheet();
        sheet->setActiveCell({8, 4}); // E9
        sheet->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        QString path = m_dir->filePath(QStringLiteral("one.xlsx"));
        m_workbook->saveAs(path);
        // The expected offsets follow from E9: x 2438400 over 4 columns is 609600 EMU each, y
        // 1524000 over 8 rows is 190500 EMU (20 px) each, so a 32 px picture (304800 EMU) ends 12
        // px, 114300 EMU, into row 9.
        QByteArray drawing = zipEntries(path).value("xl/drawings/drawing1.xml").bytes;
        // Same anchor as the application's own file for this picture (E9, 32 x 32 px).
        for (const char* expected :
             {"<xdr:twoCellAnchor editAs=\"oneCell\">",
              "<xdr:from><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>8</xdr:row>"
              "<xdr:rowOff>0</xdr:rowOff></xdr:from>",
              "<xdr:to><xdr:col>4</xdr:col><xdr:colOff>304800</xdr:colOff><xdr:row>9</xdr:row>"
              "<xdr:rowOff>114300</xdr:rowOff></xdr:to>",
              "<xdr:cNvPr id=\"2\" name=\"Picture 1\" descr=\"red.png\"/>",
              "<a:picLocks noChangeAspect=\"1\"/>", "r:embed=\"rId1\"",
              "<a:off x=\"2438400\" y=\"1524000\"/>", "<a:ext cx=\"304800\" cy=\"304800\"/>",
              "<a:prstGeom prst=\"rect\">", "<xdr:clientData/>"})
            QVERIFY2(drawing.contains(expected), expected);
    }

    // Five insertions of three distinct contents must give three media parts, since red.png, its
    // copy and the second sheet's red.png share one. PNG and JPEG parts are stored as they are,
    // the BMP is deflated, and the content types gain bmp and jpeg defaults.
    void storesIdenticalBytesOnceAndCompressedMediaUndeflated() {
        QString copy = m_dir->filePath(QStringLiteral("red-copy.png"));
        QFile::copy(testDataPath(QStringLiteral("images/red.png")), copy);
        auto first = m_workbook->activeSheet();
        first->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        first->insertPicture(copy);
        first->insertPicture(testDataPath(QStringLiteral("images/red.bmp")));
        m_workbook->addSheet()->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        m_workbook->activeSheet()->insertPicture(testDataPath(QStringLiteral("images/red.jpg")));
        QString path = m_dir->filePath(QStringLiteral("shared.xlsx"));
        m_workbook->saveAs(path);
        auto entries = zipEntries(path);
        QStringList media;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it.key().startsWith(QLatin1String("xl/media/")))
                media.append(it.key());
        }
        // The active sheet (the added one) comes first, so its pictures are numbered first.
        QCOMPARE(media, (QStringList{"xl/media/image1.png", "xl/media/image2.jpeg",
                                     "xl/media/image3.bmp"}));
        QCOMPARE(entries.value("xl/media/image1.png").method, quint16(ZIP_CM_STORE));
        QCOMPARE(entries.value("xl/media/image2.jpeg").method, quint16(ZIP_CM_STORE));
        QCOMPARE(entries.value("xl/media/image3.bmp").method, quint16(ZIP_CM_DEFLATE));
        QByteArray types = entries.value("[Content_Types].xml").bytes;
        QVERIFY(types.contains("<Default Extension=\"bmp\" ContentType=\"image/bmp\"/>"));
        QVERIFY(types.contains("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"));
        // The drawing's relationships name image1.png in one relationship only.
        QVERIFY(entries.value("xl/drawings/_rels/drawing2.xml.rels").bytes.count("image1.png") ==
                1);
    }

    // Each row names a source, a change made after insertion, and the compression method the saved
    // media part must use.
    void savesEachPictureAsItWasAtInsertion_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Change>("how");
        QTest::addColumn<quint16>("method");
        const QString jpeg = QStringLiteral("images/yellow.jpg");
        const QString bmp = QStringLiteral("images/red.bmp");
        const QString large = QStringLiteral("noise"); // made by largeJpeg()
        QTest::newRow("a JPEG overwritten in place with its size kept")
            << jpeg << Change::Overwritten << quint16(ZIP_CM_STORE);
        QTest::newRow("a JPEG truncated") << jpeg << Change::Truncated << quint16(ZIP_CM_STORE);
        QTest::newRow("a JPEG grown at its end") << jpeg << Change::Grown << quint16(ZIP_CM_STORE);
        QTest::newRow("a JPEG replaced by another file through a rename")
            << jpeg << Change::Replaced << quint16(ZIP_CM_STORE);
        QTest::newRow("a JPEG deleted") << jpeg << Change::Deleted << quint16(ZIP_CM_STORE);
        QTest::newRow("a JPEG larger than one read, overwritten in place")
            << large << Change::Overwritten << quint16(ZIP_CM_STORE);
        QTest::newRow("a BMP, deflated when saved, overwritten in place")
            << bmp << Change::Overwritten << quint16(ZIP_CM_DEFLATE);
        QTest::newRow("a BMP, deflated when saved, deleted")
            << bmp << Change::Deleted << quint16(ZIP_CM_DEFLATE);
    }
    // The picture is written to the temporary folder, inserted, then changed on disk; the saved
    // part must still equal the bytes written before the change and use the row's compression
    // method.
    void savesEachPictureAsItWasAtInsertion() {
        QFETCH(QString, source);
        QFETCH(Change, how);
        QFETCH(quint16, method);
        const QByteArray original =
            source == QLatin1String("noise") ? largeJpeg() : fileBytes(testDataPath(source));
        // Non-empty for a file from test data, more than 2 MB (2 << 20) for the generated JPEG.
        QVERIFY(original.size() > (source == QLatin1String("noise") ? 2 << 20 : 0));
        const QString path = m_dir->filePath(QStringLiteral("picture.") +
                                             QFileInfo(source).suffix().replace("noise", "jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
        file.close();
        m_workbook->activeSheet()->insertPicture(path);
        change(path, how);
        // Proves change() altered the file; a deleted file reads as empty here.
        QVERIFY(fileBytes(path) != original);
        const QString saved = m_dir->filePath(QStringLiteral("saved.xlsx"));
        m_workbook->saveAs(saved);
        // Read back with the consistency checks and the CRC-32 check of the reader.
        auto entries = zipEntries(saved);
        QString media;
        // Keeps the last media entry; with one picture there is one.
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it.key().startsWith(QLatin1String("xl/media/")))
                media = it.key();
        }
        QVERIFY2(!media.isEmpty(), "no media part read back");
        QCOMPARE(entries.value(media).method, method);
        QVERIFY(entries.value(media).bytes == original);
        // unzip -t tests every entry's CRC and exits with 0 only when all pass; -qq keeps it
        // quiet.
        QCOMPARE(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), saved}), 0);
    }

    // Each row pairs file bytes with text the error description must contain. The last two rows
    // build packages from the same content types and relationships, the second renamed from the
    // text document's parts to a workbook's, with a workbook part that stops after an unclosed
    // sheets element.
    void refusesFilesThatAreNoWorkbooks_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("described");
        QTest::newRow("a picture")
            << testData(QStringLiteral("images/red.png")) << QStringLiteral("not a valid zip");
        QTest::newRow("an empty file") << QByteArray() << QStringLiteral("not a valid zip");
        // Cutting this saved workbook in half is expected to break its zip structure.
        const QByteArray workbook = workbookWithPicture();
        QTest::newRow("a workbook cut in half")
            << workbook.left(workbook.size() / 2) << QStringLiteral("not a valid zip");
        QTest::newRow("a zip without the parts of a document")
            << zipOf({{"notes.txt", "hello"}}) << QStringLiteral("without the parts");
        const QByteArray rels =
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
        const QByteArray types =
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
        QTest::newRow("a text document's package") << zipOf({{"[Content_Types].xml", types},
                                                             {"_rels/.rels", rels},
                                                             {"word/document.xml", "<document/>"}})
                                                   << QStringLiteral("wordprocessingml");
        QTest::newRow("a workbook part that is not XML")
            << zipOf({{"[Content_Types].xml",
                       QByteArray(types)
                           .replace("/word/document.xml", "/xl/workbook.xml")
                           .replace("wordprocessingml.document", "spreadsheetml.sheet")},
                      {"_rels/.rels",
                       QByteArray(rels).replace("word/document.xml", "xl/workbook.xml")},
                      {"xl/workbook.xml", "<workbook><sheets>"}})
            << QStringLiteral("damaged");
    }
    // Writes the bytes as book.xlsx and expects openWorkbook to throw a ModelError naming the file
    // in quotes, containing the row's reason, of kind NotAWorkbook.
    void refusesFilesThatAreNoWorkbooks() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, described);
        QString path = m_dir->filePath(QStringLiteral("book.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        try {
            m_application->openWorkbook(path);
            QFAIL("the file was opened");
        } catch (const ModelError& error) {
            QVERIFY2(error.description().contains(QStringLiteral("\"book.xlsx\"")),
                     qPrintable(error.description()));
            QVERIFY2(error.description().contains(described), qPrintable(error.description()));
            QCOMPARE(error.kind(), ErrorKind::NotAWorkbook);
        }
        // The failed open adds no workbook, leaving only the one that init() created.
        QCOMPARE(m_application->workbookCount(), 1);
    }
};

QTEST_GUILESS_MAIN(XlsxRoundTripTest)
#include "tst_xlsxroundtrip.moc"
