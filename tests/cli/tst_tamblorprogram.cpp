/*
 * Starts the built tamblor program as a separate process with a controlled environment and checks
 * what it prints and writes. Without a display it must answer --help and --version, reject wrong
 * options, and report in one line that no window can be shown. Workbooks written in this process,
 * through the built-in application or through LibreOffice Calc are compared with what windowRun
 * produces from the same three pictures made in init. For Calc, and for files LibreOffice
 * converts, positions come from the drawing XML through anchorsIn. Runs that go through an
 * application leave that application's process behind, and endLeftApplication or endLeftOffice
 * kills it right after the run, before any check can end the test.
 */
#include "engine/Excel1.h"
#include "engine/match/NameMatch.h"
#include "tests/cli/CliFixture.h"
#include "tests/engine/run/MatchWorkbook.h"
#include "tests/sheets/package/ZipEntries.h"

#include "engine/builtin/BuiltinApplicationProvider.h"
#include "sheets/model/Units.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <pugixml.hpp>

using namespace tamblor;
using namespace tamblor::testing;
using cli::Placement;

// Registers Placement with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(Placement)

namespace {

const QString kProgram = QStringLiteral(TAMBLOR_PROGRAM_FOLDER "/tamblor");
// 914400 EMU to the inch divided by 96 pixels to the inch gives 9525 EMU per pixel. This is the
// "within a pixel" tolerance for anchors.
constexpr std::int64_t kPixelEmu = 9525;

// The defaults (status -1, crash exit) describe a process that never reported back.
struct Finished {
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString out, err;
};

// The program as a user starts it, with the environment given over an empty one.
Finished runProgram(const QStringList& arguments, const QStringList& environment) {
    QProcess process;
    // A default QProcessEnvironment is empty, so only PATH, HOME and the given variables reach the
    // program; DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are absent unless passed in.
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", qEnvironmentVariable("HOME"));
    // Each entry is split at its first '=', and section('=', 1) keeps any later '=' in the value.
    // An entry such as "HOME=…" replaces the HOME copied above.
    for (const QString& variable : environment)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(kProgram, arguments);
    // After a kill on the two-minute timeout, the exit status reports a crash, which the callers
    // check.
    if (!process.waitForFinished(120000))
        process.kill();
    return {process.exitCode(), process.exitStatus(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A picture as LibreOffice anchors it: top-left cell and offset in it, and size (EMU).
struct Anchor {
    // Column and row are the zero-based indices of the anchor's "from" marker. The offsets and
    // sizes are in EMU.
    int column = 0, row = 0;
    std::int64_t columnOffset = 0, rowOffset = 0, width = 0, height = 0;
};

// Finds the first child by local name through XPath local-name(), so namespace prefixes such as
// xdr: or a: do not matter.
pugi::xml_node child(const pugi::xml_node& parent, const char* local) {
    return parent.select_node((QByteArray("*[local-name()='") + local + "']").constData()).node();
}

// A missing child gives an empty node, whose as_string("0") yields "0", so the value is 0.
// std::stoll throws on text that is not a number.
std::int64_t number(const pugi::xml_node& marker, const char* local) {
    return std::stoll(child(marker, local).text().as_string("0"));
}

// The anchors of every picture in a converted workbook's drawings, by picture name. Each test
// file has one sheet, or one picture per sheet with a name of its own.
QMap<QString, Anchor> anchorsIn(const QString& path) {
    QMap<QString, Anchor> anchors;
    const auto zip = zipEntries(path);
    for (auto it = zip.begin(); it != zip.end(); ++it) {
        if (!it.key().startsWith("xl/drawings/drawing") || !it.key().endsWith(".xml"))
            continue;
        pugi::xml_document drawing;
        drawing.load_buffer(it.value().bytes.constData(), size_t(it.value().bytes.size()));
        for (pugi::xpath_node pic : drawing.select_nodes("//*[local-name()='pic']")) {
            // A picture's parent is its anchor element, whose "from" holds the top-left cell and
            // offsets. The size comes from the picture's own xfrm/ext cx and cy.
            const pugi::xml_node from = child(pic.node().parent(), "from");
            const pugi::xml_node extent =
                pic.node().select_node(".//*[local-name()='xfrm']/*[local-name()='ext']").node();
            const QString description =
                QString::fromUtf8(pic.node()
                                      .select_node(".//*[local-name()='cNvPr']")
                                      .node()
                                      .attribute("descr")
                                      .value());
            // Keyed by descr: a second picture with the same description replaces the first, which
            // is why each test file needs its names to be distinct.
            anchors.insert(description,
                           {int(number(from, "col")), int(number(from, "row")),
                            number(from, "colOff"), number(from, "rowOff"),
                            extent.attribute("cx").as_llong(), extent.attribute("cy").as_llong()});
        }
    }
    return anchors;
}

} // namespace

class TestTamblorProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_pictures;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Ends the visible built-in application that a run left behind for its user.
    void endLeftApplication() {
        // Points XDG_RUNTIME_DIR at the runtime folder given to the run, so attachInstance reaches
        // the instance that run left behind. The old value is restored before the check.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", path("runtime").toLocal8Bit());
        engine::builtin::BuiltinApplicationProvider provider({});
        const pid_t pid = provider.attachInstance().channel->processId();
        qputenv("XDG_RUNTIME_DIR", saved);
        // A QVERIFY failure here returns only from this helper; the calling test is marked failed
        // but goes on.
        QVERIFY(pid > 0);
        ::kill(pid, SIGKILL);
    }

    // Ends the LibreOffice that a run left open for its user: the one whose profile lies in this
    // test's folder.
    void endLeftOffice() {
        // Kills every process whose command line names this test's home folder. Entries of /proc
        // that are not numbers give toInt() 0 and are passed over.
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile commandLine("/proc/" + pid + "/cmdline");
            if (pid.toInt() > 0 && commandLine.open(QIODevice::ReadOnly) &&
                commandLine.readAll().contains(path("home").toUtf8()))
                ::kill(pid.toInt(), SIGKILL);
        }
    }

private slots:
    void init() {
        // Each test gets a fresh folder with the same three pictures.
        m_dir = std::make_unique<QTemporaryDir>();
        // In the folder scan's order.
        m_pictures = {makePicture(path("pics/print.jpg"), 300, 200, 300, "JPEG"),
                      makePicture(path("pics/tall.bmp"), 30, 90, 72, "BMP"),
                      makePicture(path("pics/wide.png"), 120, 40, 96, "PNG")};
    }

    // Nothing here needs a display: help and version print, a window that cannot be shown says
    // so in one line.
    void answersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help prints the usage") << QStringList{"--help"} << 0 << "Usage: tamblor"
                                                 << "";
        QTest::newRow("--version prints the version")
            << QStringList{"--version"} << 0 << "tamblor 1."
            << "";
        QTest::newRow("the window without a display ends with one line")
            << QStringList{} << 1 << ""
            << "tamblor: cannot show the window: no display";
        QTest::newRow("an unknown option is wrong usage") << QStringList{"--colour"} << 2 << ""
                                                          << "tamblor: unknown option '--colour'";
    }
    void answersWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // No environment entries, so the program sees no display and no Qt platform choice.
        const Finished finished = runProgram(arguments, {});
        QCOMPARE(finished.exit, QProcess::NormalExit);
        QCOMPARE(finished.status, status);
        // An empty expectation means the stream must be empty; otherwise the output only has to
        // start with it. "tamblor 1." therefore accepts any 1.x version.
        QVERIFY2(out.isEmpty() ? finished.out.isEmpty() : finished.out.startsWith(out),
                 qPrintable(finished.out));
        QVERIFY2(err.isEmpty() ? finished.err.isEmpty() : finished.err.startsWith(err),
                 qPrintable(finished.err));
        // The no-display error must be exactly one line.
        if (status == 1)
            QCOMPARE(finished.err.count('\n'), 1);
    }

    // The whole program writes the workbook; with the built-in application, that application
    // saves it. Either way it is the window's run's workbook.
    void writesTheWindowsWorkbook_data() {
        QTest::addColumn<QString>("application");
        QTest::newRow("in this process") << "none";
        QTest::newRow("through the built-in application") << "builtin";
        // The Calc row exists only when soffice is installed.
        if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QTest::newRow("through LibreOffice Calc") << "calc";
    }
    void writesTheWindowsWorkbook() {
        QFETCH(QString, application);
        QDir().mkpath(path("runtime"));
        // The runtime folder is made owner-only (0700), as XDG runtime folders are expected to be.
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The offscreen platform lets the window's code run without a display. Runtime, config and
        // home all point into the temporary folder, so nothing of the user's is used.
        const Finished finished =
            runProgram({"insert", "--application", application, "--place", "below", "-o",
                        path("out.xlsx"), path("pics")},
                       {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + path("runtime"),
                        "XDG_CONFIG_HOME=" + path("config"), "HOME=" + path("home")});
        // Cleanup comes before the checks, so a failing QVERIFY2 cannot leave the application
        // running.
        if (application == QLatin1String("builtin"))
            endLeftApplication();
        if (application == QLatin1String("calc"))
            endLeftOffice();
        QVERIFY2(finished.status == 0, qPrintable(finished.err));
        QVERIFY2(finished.err.startsWith("tamblor: inserted 3 pictures"), qPrintable(finished.err));
        if (application == QLatin1String("calc")) {
            // Calc writes its own package: the same pictures, below each other, to the pixel.
            const QList<Placed> got = placedInFile(path("out.xlsx"));
            QCOMPARE(got.size(), m_pictures.size());
            // Each picture's top must equal the previous top plus its height, within 0.75 points
            // (one pixel at 96 to the inch).
            for (qsizetype i = 1; i < got.size(); ++i)
                QVERIFY(qAbs(got[i].top - (got[i - 1].top + got[i - 1].height)) <= 0.75);
            return;
        }
        const QList<Placed> got = placedInFile(path("out.xlsx"));
        QList<Placed> want;
        // The expected layout comes from a window run with the Below placement over the same
        // pictures. Name, top and height are compared to within 1e-3 points.
        windowRun(Placement::Below, {}, m_pictures,
                  [&](sheets::WorkbookModel& book) { want = placedIn(book); });
        QCOMPARE(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            QCOMPARE(got[i].name, want[i].name);
            QVERIFY(qAbs(got[i].top - want[i].top) < 1e-3);
            QVERIFY(qAbs(got[i].height - want[i].height) < 1e-3);
        }
    }

    // A smaller copy goes into LibreOffice Calc shown at its original's size, though Calc does
    // not read the resolution the copy carries for that.
    void showsASmallerCopyInCalcAtItsOriginalsSize() {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice (soffice) is not installed.");
        const QString photo = makePicture(path("large/photo.jpg"), 1200, 800, 72, "JPEG");
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const Finished finished =
            runProgram({"insert", "--application", "calc", "--max-pixels", "400", "-o",
                        path("smaller.xlsx"), photo},
                       {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + path("runtime"),
                        "XDG_CONFIG_HOME=" + path("config"), "HOME=" + path("home")});
        endLeftOffice();
        QVERIFY2(finished.status == 0, qPrintable(finished.err));
        // The size Calc holds is the drawing's extent: Calc writes the end cell by its own column
        // widths, which other readers measure differently.
        const QMap<QString, Anchor> got = anchorsIn(path("smaller.xlsx"));
        QCOMPARE(got.size(), 1);
        // 1200 by 800 pixels at 72 to the inch: 1200 by 800 points (12,700 EMU each), within a
        // pixel, though the copy's sides (400 by 267) are not in the original's ratio.
        const double width = got.first().width / 12700.0, height = got.first().height / 12700.0;
        QVERIFY2(qAbs(width - 1200.0) <= 0.75, qPrintable(QString::number(width)));
        QVERIFY2(qAbs(height - 800.0) <= 0.75, qPrintable(QString::number(height)));
    }

    // "tamblor insert --match" through each application: the report on standard output, status
    // 1 for the name without a picture, and in the file written each picture in its row's cell.
    void matchesPicturesToNamesThroughEachApplication_data() {
        QTest::addColumn<QString>("application");
        QTest::newRow("through the built-in application") << "builtin";
        if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QTest::newRow("through LibreOffice Calc") << "calc";
    }
    void matchesPicturesToNamesThroughEachApplication() {
        QFETCH(QString, application);
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString book = path("stock.xlsx");
        // Writes the stock workbook, then the pictures for it in the products folder; both lists
        // are passed to the program.
        matchworkbook::write(book);
        QDir().mkpath(path("products"));
        const QStringList pictures = matchworkbook::pictures(path("products"));
        const Finished finished =
            runProgram(QStringList{"insert", "--into", book, "--match", "A", "--to", "B",
                                   "--application", application, "-o", path("matched.xlsx")} +
                           pictures,
                       {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + path("runtime"),
                        "XDG_CONFIG_HOME=" + path("config"), "HOME=" + path("home")});
        if (application == QLatin1String("builtin"))
            endLeftApplication();
        else
            endLeftOffice();
        // The report on standard output must match whole, with its trailing newline.
        QVERIFY2(finished.status == 1, qPrintable(finished.err));
        QCOMPARE(finished.out, QString::fromLatin1(matchworkbook::kReport) + '\n');
        sheets::XlsxStorage storage;
        // Reads the written file back in this process. Cells and pictures are indexed from 1.
        engine::inprocess::InProcessApplicationProvider provider(storage);
        auto sheet = engine::OpenWorkbookInNewExcel(provider, path("matched.xlsx"))->activeSheet();
        QCOMPARE(sheet->pictures()->count(), 5);
        for (int i = 1; i <= 5; ++i) {
            auto picture = sheet->pictures()->item(i);
            int row = 2;
            // Calc writes positions in its own units: within a pixel.
            while (row <= 8 && qAbs(sheet->cells(row, 2)->top() - picture->top()) > 0.75)
                ++row;
            QVERIFY2(row <= 8, "a picture in no row");
            QVERIFY(qAbs(picture->left() - sheet->cells(row, 2)->left()) <= 0.75);
            // The name key comes from the text shown in column A of that row. The key "sku-1" is
            // looked up as "SKU-1" for the expected height.
            const QString name =
                engine::match::nameKey(engine::match::shownText(sheet->cells(row, 1)->value()));
            QVERIFY(qAbs(picture->height() -
                         matchworkbook::heightOf(name == "sku-1" ? "SKU-1" : name)) <= 0.75);
        }
    }

    // LibreOffice reads the files the command line writes with every picture where the window's
    // run puts it, within a pixel.
    void libreOfficeSeesTheWindowsPositions() {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed.");
        const QList<QPair<QString, Placement>> placements{{"stacked", Placement::Stacked},
                                                          {"right", Placement::Right},
                                                          {"below", Placement::Below},
                                                          {"sheets", Placement::Sheets}};
        // Both runs start from a workbook whose active cell is B2.
        const QString start = path("start.xlsx");
        {
            sheets::XlsxStorage storage;
            sheets::SheetsApplication application(storage, std::make_shared<sheets::ImageStore>());
            auto book = application.addWorkbook();
            // Zero-based column 1 and row 1 make B2 the active cell.
            book->activeSheet()->setActiveCell({1, 1});
            book->saveAs(start);
        }
        QStringList files;
        // One file per placement, each built from the same start workbook.
        for (const auto& [place, placement] : placements) {
            files << path(place + ".xlsx");
            QCOMPARE(runCli({"insert", "-q", "--place", place, "--into", start, "-o", files.last(),
                             path("pics")})
                         .status,
                     0);
        }
        QProcess convert;
        // A single soffice call converts all four files into the converted folder under the same
        // names, rewriting their drawings with LibreOffice's own anchors.
        convert.start(soffice, QStringList{"-env:UserInstallation=" +
                                               QUrl::fromLocalFile(path("profile")).toString(),
                                           "--headless", "--norestore", "--convert-to", "xlsx",
                                           "--outdir", path("converted")} +
                                   files);
        QVERIFY(convert.waitForFinished(300000));
        for (const auto& [place, placement] : placements) {
            const QMap<QString, Anchor> anchors = anchorsIn(path("converted/" + place + ".xlsx"));
            QCOMPARE(anchors.size(), m_pictures.size());
            // For each placement, windowRun rebuilds the expected layout from the same start file
            // and pictures. Each picture is then looked up by description in the converted file's
            // anchors.
            windowRun(placement, start, m_pictures, [&](sheets::WorkbookModel& book) {
                for (const auto& sheet : book.sheets()) {
                    for (const auto& picture : sheet->pictures()) {
                        const QString where = place + ": " + picture->description();
                        QVERIFY2(anchors.contains(picture->description()), qPrintable(where));
                        const Anchor a = anchors.value(picture->description());
                        // columnAt and rowAt turn the picture's left and top in points into a cell
                        // index and an offset within that cell. These must match the anchor's
                        // "from" marker, with the offsets and the size converted to EMU and
                        // allowed one pixel of 9525 EMU.
                        const auto column = sheet->columnAt(picture->left());
                        const auto row = sheet->rowAt(picture->top());
                        QCOMPARE(a.column, column.index);
                        QCOMPARE(a.row, row.index);
                        QVERIFY2(qAbs(a.columnOffset - sheets::units::pointsToEmu(column.offset)) <=
                                     kPixelEmu,
                                 qPrintable(where));
                        QVERIFY2(qAbs(a.rowOffset - sheets::units::pointsToEmu(row.offset)) <=
                                     kPixelEmu,
                                 qPrintable(where));
                        QVERIFY2(qAbs(a.width - sheets::units::pointsToEmu(picture->width())) <=
                                     kPixelEmu,
                                 qPrintable(where));
                        QVERIFY2(qAbs(a.height - sheets::units::pointsToEmu(picture->height())) <=
                                     kPixelEmu,
                                 qPrintable(where));
                    }
                }
            });
        }
    }
};

QTEST_GUILESS_MAIN(TestTamblorProgram)
#include "tst_tamblorprogram.moc"
