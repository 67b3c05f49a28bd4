/*
 * Checks workbooks saved by the model against what a headless LibreOffice makes of them. Each test
 * builds or opens workbooks through a SheetsApplication backed by an XlsxStorage, saves them to a
 * per-test temporary folder, converts them with one soffice run, and reads the converted packages
 * back with pugixml. readConverted follows the package relationships from the workbook part to
 * each sheet and its drawing, and collects each picture's anchor cell, offsets and extent.
 * compareWithModel then matches those against the model's sheets and pictures. initTestCase must
 * find soffice first, and init gives every test a fresh folder and application.
 */
#include "sheets/model/SheetsApplication.h"
#include "sheets/model/Units.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <pugixml.hpp>

#include <memory>

using namespace tamblor::sheets;

namespace {

// Root of the test corpus with a trailing slash, so folder names such as "excel" and "images/"
// append directly.
const QString kCorpus = QStringLiteral(TAMBLOR_CORPUS_DIR "/");
// Tolerance for offsets and sizes: one pixel at 96 dpi in EMU, that is 914400 EMU per inch divided
// by 96.
constexpr std::int64_t kPixelEmu = 9525;

// A picture as LibreOffice placed it: its top-left cell, the offset in it, and its size.
struct Placed {
    int column = 0, row = 0;
    std::int64_t columnOffset = 0, rowOffset = 0, width = 0, height = 0;
};

struct ConvertedSheet {
    QString name;
    // Keyed by the cNvPr name; a repeated name keeps only the last picture, while pictureCount
    // still counts both.
    QMap<QString, Placed> pictures; // by picture name
    int pictureCount = 0;
};

// Finds the first child element whose local name matches, whatever its namespace prefix, since the
// XML is queried without namespace bindings; gives a null node when there is none.
pugi::xml_node byLocalName(const pugi::xml_node& parent, const char* local) {
    QByteArray query = QByteArray("*[local-name()='") + local + "']";
    return parent.select_node(query.constData()).node();
}

// Turns a relationship target into a package path: an absolute target loses its leading slash, and
// a relative one joins the folder of the source part, so from "xl/worksheets/sheet1.xml" the
// target "../drawings/drawing1.xml" cleans to "xl/drawings/drawing1.xml".
QString resolve(const QString& from, const QString& target) {
    if (target.startsWith('/'))
        return target.mid(1);
    return QDir::cleanPath(from.left(from.lastIndexOf('/') + 1) + target);
}

// Names the relationships part of a part, so "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& part) {
    int slash = part.lastIndexOf('/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + ".rels";
}

// Scans the part's relationships for the given Id and resolves its target against the part; a
// missing rels part or an unknown Id gives an empty path.
QString relationshipTarget(const QMap<QString, ZipEntry>& zip, const QString& part,
                           const QString& id) {
    pugi::xml_document rels;
    QByteArray bytes = zip.value(relsOf(part)).bytes;
    rels.load_buffer(bytes.constData(), size_t(bytes.size()));
    for (pugi::xpath_node rel : rels.select_nodes("//*[local-name()='Relationship']")) {
        if (QString::fromUtf8(rel.node().attribute("Id").value()) == id)
            return resolve(part, QString::fromUtf8(rel.node().attribute("Target").value()));
    }
    return {};
}

// Reads an integer child of an anchor marker, such as col or rowOff; an element without text reads
// as 0.
std::int64_t number(const pugi::xml_node& marker, const char* local) {
    return std::stoll(byLocalName(marker, local).text().as_string("0"));
}

// Collects sheets in workbook.xml order, so list index s matches model sheet s + 1.
QList<ConvertedSheet> readConverted(const QString& path) {
    QList<ConvertedSheet> sheets;
    auto zip = zipEntries(path);
    pugi::xml_document workbook;
    QByteArray bytes = zip.value("xl/workbook.xml").bytes;
    workbook.load_buffer(bytes.constData(), size_t(bytes.size()));
    for (pugi::xpath_node node : workbook.select_nodes("//*[local-name()='sheet']")) {
        ConvertedSheet sheet;
        sheet.name = QString::fromUtf8(node.node().attribute("name").value());
        QString part = relationshipTarget(zip, "xl/workbook.xml",
                                          QString::fromUtf8(node.node().attribute("r:id").value()));
        pugi::xml_document sheetXml;
        QByteArray sheetBytes = zip.value(part).bytes;
        sheetXml.load_buffer(sheetBytes.constData(), size_t(sheetBytes.size()));
        pugi::xml_node drawingRef = sheetXml.select_node("//*[local-name()='drawing']").node();
        // A sheet without a drawing leaves the path empty; the lookup then loads no bytes and the
        // sheet ends with no pictures.
        QString drawing =
            drawingRef ? relationshipTarget(zip, part,
                                            QString::fromUtf8(drawingRef.attribute("r:id").value()))
                       : QString();
        pugi::xml_document drawingXml;
        QByteArray drawingBytes = zip.value(drawing).bytes;
        drawingXml.load_buffer(drawingBytes.constData(), size_t(drawingBytes.size()));
        for (pugi::xpath_node pic : drawingXml.select_nodes("//*[local-name()='pic']")) {
            // The pic element sits directly in its anchor, whose from marker gives the top-left
            // cell and the offsets into it.
            pugi::xml_node anchor = pic.node().parent();
            pugi::xml_node from = byLocalName(anchor, "from");
            pugi::xml_node properties = pic.node().select_node(".//*[local-name()='cNvPr']").node();
            pugi::xml_node extent = pic.node().select_node(".//*[local-name()='ext']").node();
            Placed placed{int(number(from, "col")),
                          int(number(from, "row")),
                          number(from, "colOff"),
                          number(from, "rowOff"),
                          extent.attribute("cx").as_llong(),
                          extent.attribute("cy").as_llong()};
            sheet.pictures.insert(QString::fromUtf8(properties.attribute("name").value()), placed);
            ++sheet.pictureCount;
        }
        sheets.append(sheet);
    }
    return sheets;
}

} // namespace

class XlsxLibreOfficeTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    // Recreated by init() for each test; holds the saved files, the converted folder and the
    // LibreOffice profile.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    // Path found by initTestCase; when it is empty the whole test case has been skipped.
    QString m_soffice;

    // Converts the workbooks with a headless LibreOffice of its own profile; returns the folder
    // of the converted files.
    QString convert(const QStringList& files) {
        QString out = m_dir->filePath(QStringLiteral("converted"));
        QProcess soffice;
        // The profile under the temporary folder keeps this run apart from any other LibreOffice
        // profile; UserInstallation takes a URL, hence fromLocalFile.
        QStringList arguments{"-env:UserInstallation=" +
                                  QUrl::fromLocalFile(m_dir->filePath("profile")).toString(),
                              "--headless",
                              "--norestore",
                              "--convert-to",
                              "xlsx",
                              "--outdir",
                              out};
        soffice.start(m_soffice, arguments + files);
        // Waits up to 300000 ms (five minutes) for all files together; on timeout the process is
        // killed and the folder is still returned, so callers meet missing output rather than a
        // hang.
        if (!soffice.waitForFinished(300000))
            soffice.kill();
        return out;
    }

    // Model sheets are numbered from 1 while the converted list starts at 0. Each model picture
    // must appear under its own name; its left and top become a column and row index plus an
    // offset in points, which must match LibreOffice's cell exactly and its offsets and size
    // within kPixelEmu.
    void compareWithModel(const WorkbookModel& workbook, const QList<ConvertedSheet>& converted) {
        QCOMPARE(converted.size(), workbook.sheetCount());
        for (int s = 0; s < converted.size(); ++s) {
            auto sheet = workbook.sheet(s + 1);
            QCOMPARE(converted[s].name, sheet->name());
            QCOMPARE(converted[s].pictureCount, sheet->pictureCount());
            for (const auto& picture : sheet->pictures()) {
                QVERIFY2(converted[s].pictures.contains(picture->name()),
                         qPrintable(picture->name()));
                Placed placed = converted[s].pictures.value(picture->name());
                auto column = sheet->columnAt(picture->left());
                auto row = sheet->rowAt(picture->top());
                QString where = QStringLiteral("%1 on %2").arg(picture->name(), sheet->name());
                QCOMPARE(placed.column, column.index);
                QCOMPARE(placed.row, row.index);
                QVERIFY2(qAbs(placed.columnOffset - units::pointsToEmu(column.offset)) <= kPixelEmu,
                         qPrintable(where));
                QVERIFY2(qAbs(placed.rowOffset - units::pointsToEmu(row.offset)) <= kPixelEmu,
                         qPrintable(where));
                QVERIFY2(qAbs(placed.width - units::pointsToEmu(picture->width())) <= kPixelEmu,
                         qPrintable(where));
                QVERIFY2(qAbs(placed.height - units::pointsToEmu(picture->height())) <= kPixelEmu,
                         qPrintable(where));
            }
        }
    }

private slots:
    // Skips every test when soffice is not on the PATH, and fails early when the corpus lacks its
    // excel folder.
    void initTestCase() {
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (m_soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed.");
        QVERIFY2(QDir(kCorpus + "excel").exists(), qPrintable(kCorpus + " holds no excel folder"));
    }
    void init() {
        // A fresh folder per test, also the image store's folder, so saved files, converted output
        // and profiles never carry over.
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    // Builds three sheets: the first with seven pictures of different formats stacked from the
    // top, the second with changed column widths and row heights, an active cell at {2, 1} and a
    // moved picture, the third with one picture; the names carry an accent, an ampersand and an
    // apostrophe.
    void seesBuiltWorkbooksAsTheModelDoes() {
        auto workbook = m_application->addWorkbook();
        auto first = workbook->activeSheet();
        first->setName(QStringLiteral("Café & Café"));
        double top = 0;
        for (const char* name : {"red.png", "logo.gif", "red.bmp", "bird.emf", "example_1.wmf",
                                 "black_150.jpg", "black_72.png"}) {
            auto picture = first->insertPicture(kCorpus + "images/" + name);
            picture->setTop(top);
            // Each next picture starts 7.5 pt below the bottom of the one before.
            top += picture->height() + 7.5;
        }
        // Spreadsheet applications turn a stated column width (in characters) into pixels with
        // their own font metrics, so pictures are kept from spanning a widened column here.
        auto second = workbook->addSheet();
        second->setName(QStringLiteral("it's wide"));
        second->setColumnWidth(1, 165);
        second->setColumnWidth(3, 0);
        second->setRowHeight(2, 60);
        second->setRowHeight(4, 0);
        second->setActiveCell({2, 1});
        second->insertPicture(kCorpus + "images/logo.png");
        auto moved = second->insertPicture(kCorpus + "images/yellow.jpg");
        // Placed by points rather than by the active cell, so its anchor depends on how the widths
        // and heights add up to 312 and 71.25 pt.
        moved->setLeft(312);
        moved->setTop(71.25);
        workbook->addSheet()->insertPicture(kCorpus + "images/red.png");
        QString path = m_dir->filePath(QStringLiteral("built.xlsx"));
        workbook->saveAs(path);
        QString out = convert({path});
        compareWithModel(*workbook, readConverted(out + "/built.xlsx"));
    }

    // Opens every file of the corpus excel folder in name order, adds a picture to the active
    // sheet when it comes from a worksheet plus a new sheet with one picture, saves each under the
    // same name in saved/, and converts all of them in one LibreOffice run.
    void opensEveryExtendedCorpusWorkbook() {
        QStringList saved;
        // Keeps every opened model alive until after the conversion, so sheet names and counts can
        // be compared then.
        std::vector<std::shared_ptr<WorkbookModel>> workbooks;
        const QStringList files = QDir(kCorpus + "excel").entryList(QDir::Files, QDir::Name);
        QDir(m_dir->path()).mkdir(QStringLiteral("saved"));
        for (const QString& file : files) {
            auto workbook = m_application->openWorkbook(kCorpus + "excel/" + file);
            if (workbook->activeSheet()->origin().worksheet)
                workbook->activeSheet()->insertPicture(kCorpus + "images/logo.gif");
            workbook->addSheet()->insertPicture(kCorpus + "images/red.png");
            saved.append(m_dir->filePath("saved/" + file));
            workbook->saveAs(saved.last());
            workbooks.push_back(workbook);
        }
        QString out = convert(saved);
        for (size_t i = 0; i < workbooks.size(); ++i) {
            // LibreOffice names each output after the input's base name with an .xlsx suffix;
            // index i pairs files, saved paths and models, since all three were filled in the same
            // loop.
            QString converted = out + "/" + QFileInfo(files[int(i)]).completeBaseName() + ".xlsx";
            QVERIFY2(QFile::exists(converted), qPrintable(files[int(i)] + " was not converted"));
            QList<ConvertedSheet> sheets = readConverted(converted);
            QCOMPARE(sheets.size(), workbooks[i]->sheetCount());
            for (int s = 0; s < sheets.size(); ++s) {
                QCOMPARE(sheets[s].name, workbooks[i]->sheet(s + 1)->name());
                // Picture counts are compared only for sheets whose origin marks them as
                // worksheets.
                if (workbooks[i]->sheet(s + 1)->origin().worksheet)
                    QCOMPARE(sheets[s].pictureCount, workbooks[i]->sheet(s + 1)->pictureCount());
            }
        }
    }
};

QTEST_GUILESS_MAIN(XlsxLibreOfficeTest)
#include "tst_xlsxlibreoffice.moc"
