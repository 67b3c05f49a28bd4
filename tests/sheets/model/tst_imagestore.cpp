/*
 * Exercises the image store, which captures a picture file as bytes held by an image object,
 * together with probed details such as format, pixel size and size in points. Each test gets a
 * fresh temporary folder and a store built on it. Fixtures are written into that folder and passed
 * to capture, or raw bytes go straight to captureBytes. An SVG drawing comes back as a PNG
 * rendering that keeps the drawing as its svgSource. A refused file must throw ModelError and
 * leave spoolSize as it was.
 */
#include "sheets/model/ImageStore.h"
#include "sheets/model/ModelError.h"
#include "tests/TestData.h"
#include "tests/sheets/model/Gzip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace tamblor::sheets;

namespace {

// Loads a fixture from the shared test data under images/.
QByteArray picture(const QString& name) {
    return testData(QStringLiteral("images/") + name);
}

// An SVG drawing with the given root attributes, a magenta box in a 60 x 40 view box.
QByteArray svg(const QByteArray& attributes) {
    // The attributes are spliced into the root element, so an empty array gives a drawing with
    // neither size nor view box.
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect x=\"5\" y=\"5\" width=\"50\" height=\"30\" fill=\"#ff00ff\"/></svg>\n";
}

} // namespace

class ImageStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ImageStore> m_store;

    // Writes a fixture into the test's folder and returns its path. A failed or short write ends
    // the run through qFatal.
    QString write(const QString& name, const QByteArray& bytes) {
        QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

private slots:
    // Runs before every test, so each one sees an empty folder and a new store.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<ImageStore>(m_dir->path());
    }

    void keepsTheBytesOfTheMomentOfInsertion() {
        QByteArray original = picture(QStringLiteral("logo.png"));
        QString path = write(QStringLiteral("picture.png"), original);
        auto image = m_store->capture(path);
        // Overwriting and then removing the source after capture shows that the image does not
        // read the file again. logo.png is 200 pixels wide.
        write(QStringLiteral("picture.png"), picture(QStringLiteral("red.png")));
        QFile::remove(path);
        QCOMPARE(image->bytes(), original);
        QCOMPARE(image->info().pixelWidth, 200);
        QCOMPARE(image->size(), qint64(original.size()));
    }

    void leavesNoFileBehindInItsFolder() {
        m_store->capture(write(QStringLiteral("a.png"), picture(QStringLiteral("red.png"))));
        // Hidden files are listed too, so a spool or temporary file left in the folder by capture
        // would show up here.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.png")});
    }

    void expandsCompressedMetafiles() {
        QByteArray emf = picture(QStringLiteral("frame.emf"));
        // The .emz fixture holds the EMF gzipped. The image keeps the expanded bytes and reports
        // EMF.
        auto image = m_store->capture(write(QStringLiteral("frame.emz"), gzipped(emf)));
        QCOMPARE(image->info().format, ImageFormat::Emf);
        QCOMPARE(image->bytes(), emf);
    }

    void keepsAnSvgDrawingBesideAPngOfIt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSizeF>("natural"); // points
        QTest::addColumn<QSize>("pixels");   // of the PNG
        // The natural size is in points, and the PNG uses 96 pixels per inch, so pixels are points
        // × 4/3, rounded. 6 cm is 6 / 2.54 × 72 = 170.079 points, or 227 pixels. 4 cm is 113.386
        // points, or 151 pixels.
        QTest::newRow("a drawing measured in centimetres")
            << svg(R"(width="6cm" height="4cm" viewBox="0 0 60 40")") << QSizeF(170.079, 113.386)
            << QSize(227, 151);
        QTest::newRow("a drawing measured in points")
            << svg(R"(width="150pt" height="100pt" viewBox="0 0 60 40")") << QSizeF(150, 100)
            << QSize(200, 133);
        // With no width and height, the view box counts as pixels: 60 × 0.75 = 45 points.
        QTest::newRow("a drawing with a view box alone, at 96 pixels to the inch")
            << svg(R"(viewBox="0 0 60 40")") << QSizeF(45, 30) << QSize(60, 40);
        // The 8000-pixel width is cut to 4096 and the height follows the ratio: 2000 × 4096 / 8000
        // = 1024.
        QTest::newRow("a huge drawing, whose PNG is kept to 4096 pixels")
            << svg(R"(width="8000px" height="2000px" viewBox="0 0 60 40")") << QSizeF(6000, 1500)
            << QSize(4096, 1024);
        // The three bytes of the UTF-8 byte-order mark come before the XML declaration.
        QTest::newRow("a drawing behind a byte-order mark")
            << "\xEF\xBB\xBF" + svg(R"(width="40px" height="20px")") << QSizeF(30, 15)
            << QSize(40, 20);
    }
    void keepsAnSvgDrawingBesideAPngOfIt() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSizeF, natural);
        QFETCH(QSize, pixels);
        auto image = m_store->capture(write(QStringLiteral("drawing.svg"), bytes));
        QCOMPARE(image->info().format, ImageFormat::Png);
        // A tolerance of 1e-3 points covers the rounding in the row's expected values. On failure
        // the actual width is printed.
        QVERIFY2(qAbs(image->info().widthPoints - natural.width()) < 1e-3,
                 qPrintable(QString::number(image->info().widthPoints)));
        QVERIFY(qAbs(image->info().heightPoints - natural.height()) < 1e-3);
        QCOMPARE(QSize(image->info().pixelWidth, image->info().pixelHeight), pixels);
        const QByteArray png = image->bytes();
        QVERIFY(png.startsWith("\x89PNG"));
        // The original SVG stays reachable beside the PNG, byte for byte.
        const auto source = image->svgSource();
        QVERIFY(source);
        QCOMPARE(source->info().format, ImageFormat::Svg);
        QCOMPARE(source->bytes(), bytes);
    }

    void refusesAndGivesBackTheSpace_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("described");
        QTest::newRow("a text file")
            << picture(QStringLiteral("notes.txt")) << QStringLiteral("not a picture");
        QTest::newRow("an empty file") << QByteArray() << QStringLiteral("empty");
        // Only the first 300 bytes of the gzipped EMF are kept, so decompression cannot finish.
        QTest::newRow("a damaged compressed metafile")
            << gzipped(picture(QStringLiteral("frame.emf"))).left(300) << QStringLiteral("damaged");
        QTest::newRow("an SVG drawing cut short")
            << svg(R"(width="6cm" height="4cm")").left(60) << QStringLiteral("SVG");
        // With no attributes, the root element has no width, height or view box.
        QTest::newRow("an SVG drawing with no size")
            << svg(QByteArray()) << QStringLiteral("no usable size");
    }
    void refusesAndGivesBackTheSpace() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, described);
        // A picture captured first lets the test check that a refused capture neither grows the
        // spool nor harms what the store already holds.
        auto kept =
            m_store->capture(write(QStringLiteral("kept.png"), picture(QStringLiteral("red.png"))));
        qint64 before = m_store->spoolSize();
        try {
            m_store->capture(write(QStringLiteral("refused.png"), bytes));
            QFAIL("the file was captured");
        } catch (const ModelError& error) {
            // The message must name the file in double quotes and contain the row's reason.
            QVERIFY2(error.description().contains(QStringLiteral("\"refused.png\"")),
                     qPrintable(error.description()));
            QVERIFY2(error.description().contains(described), qPrintable(error.description()));
        }
        QCOMPARE(m_store->spoolSize(), before);
        QCOMPARE(kept->bytes(), picture(QStringLiteral("red.png")));
    }

    void refusesWhatIsNoReadableFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a missing file") << QStringLiteral("missing.png");
        QTest::newRow("a folder") << QStringLiteral("folder.png");
        // Under POSIX, opening a FIFO for reading blocks until a writer appears, so this row
        // expects a ModelError instead of a wait.
        QTest::newRow("a named pipe nobody writes to") << QStringLiteral("pipe.png");
    }
    void refusesWhatIsNoReadableFile() {
        QFETCH(QString, name);
        // Both the folder and the pipe are made in every row, because init gives each row a new
        // folder. mkfifo must succeed for the row to test anything.
        QDir(m_dir->path()).mkdir(QStringLiteral("folder.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath("pipe.png")).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(ModelError, m_store->capture(m_dir->filePath(name)));
    }

    void comparesImagesByTheirBytes() {
        QByteArray red = picture(QStringLiteral("red.png"));
        auto first = m_store->capture(write(QStringLiteral("red.png"), red));
        auto same = m_store->capture(write(QStringLiteral("red2.png"), red));
        QByteArray changed = red;
        // Flipping the lowest bit of the last byte gives bytes of the same length that differ in
        // one place. captureBytes takes them without a file.
        changed[changed.size() - 1] = char(changed.back() ^ 1);
        auto other = m_store->captureBytes(changed);
        // Two files with equal bytes compare equal and share a content key.
        QVERIFY(first->sameBytes(*same));
        QCOMPARE(first->contentKey(), same->contentKey());
        QVERIFY(!first->sameBytes(*other));
    }
};

QTEST_GUILESS_MAIN(ImageStoreTest)
#include "tst_imagestore.moc"
