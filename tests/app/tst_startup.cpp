/*
 * Tests the start-up helpers one function at a time. They cover the window title made from a
 * product name, the parsing of stored booleans, and the random chance of opening the home page.
 * They also cover loading a cursor file with its hot spot and reading an image with a named
 * format. Each test writes its files into a fresh temporary folder. The random source and the
 * desktop are scripted, so the draws used and the links opened can be checked.
 */
#include "app/StartUp.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedRandomSource.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor;

namespace {
// A cursor file: an icon directory of type 2 whose entry carries the hot spot.
QByteArray cursorBytes(int hotX, int hotY) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(hotX, hotY, Qt::black);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Qt's icon writer gives an ICO file: a 6-byte header, then a 16-byte entry for each image.
    image.save(&buffer, "ico");
    QByteArray bytes = buffer.data();
    // Setting the header's type field at byte 2 to 2 turns the icon into a cursor.
    bytes[2] = 2;
    // In a cursor entry, bytes 10 to 13 hold the hot spot's x and y as 16-bit little-endian
    // values, where an icon keeps planes and bit count. The high bytes are zeroed, so only hot
    // spots below 256 fit.
    bytes[10] = char(hotX);
    bytes[11] = 0;
    bytes[12] = char(hotY);
    bytes[13] = 0;
    return bytes;
}
} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;

    // A failed open writes nothing, but the path is still returned, so the failure shows up as a
    // failing load later.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void applicationTitle_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("title");
        QTest::newRow("a one-word name is its own title") << "Tamblor"
                                                          << "Tamblor";
        QTest::newRow("a short name loses its last word") << "Tamblor Picture Inserter"
                                                          << "Tamblor Picture";
        // "Echo12345x" makes 39 characters in all. Dropping the last word leaves 28, already
        // within 40, so only one word goes.
        QTest::newRow("five words of 39 characters keep four")
            << "Alphabet Bravo Charlie Delta Echo12345x"
            << "Alphabet Bravo Charlie Delta";
        // The name has 54 characters. Without its last word 43 remain, still over 40, so a second
        // word goes and 32 remain.
        QTest::newRow("words are cut until at most 40 characters remain")
            << "Aaaaaaaaaa Bbbbbbbbbb Cccccccccc Dddddddddd Eeeeeeeeee"
            << "Aaaaaaaaaa Bbbbbbbbbb Cccccccccc";
    }
    void applicationTitle() {
        QFETCH(QString, product);
        QFETCH(QString, title);
        QCOMPARE(app::applicationTitle(product), title);
    }

    void storedBooleans_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("value");
        QTest::newRow("the written True") << "True" << true << true;
        QTest::newRow("the written False") << "False" << true << false;
        QTest::newRow("letter case does not matter") << "tRUE" << true << true;
        // Besides True and False in any letter case, any number is accepted, with zero meaning
        // false. Anything else throws std::invalid_argument.
        QTest::newRow("the default 1") << "1" << true << true;
        QTest::newRow("the default 0") << "0" << true << false;
        QTest::newRow("any non-zero number") << "-2.5" << true << true;
        QTest::newRow("a word is no boolean") << "Yes" << false << false;
        QTest::newRow("an empty text is no boolean") << "" << false << false;
    }
    void storedBooleans() {
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        QFETCH(bool, value);
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, app::parseStoredBoolean(stored));
            return;
        }
        QCOMPARE(app::parseStoredBoolean(stored), value);
    }

    void theHomePageOpensOnlyWhenSevenIsDrawn_data() {
        QTest::addColumn<double>("random");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("opens");
        const QString page = QStringLiteral("https://maker.test/tamblor");
        // The rows fit a draw of floor(random × 100) + 1: 0.06 and 0.0699 give 7, 0.07 gives 8,
        // and 0 gives 1.
        QTest::newRow("0.06 draws 7") << 0.06 << page << true;
        QTest::newRow("0.0699 still draws 7") << 0.0699 << page << true;
        QTest::newRow("0.07 draws 8") << 0.07 << page << false;
        QTest::newRow("0 draws 1") << 0.0 << page << false;
        QTest::newRow("without a home page a 7 opens nothing") << 0.06 << QString() << false;
    }
    void theHomePageOpensOnlyWhenSevenIsDrawn() {
        QFETCH(double, random);
        QFETCH(QString, page);
        QFETCH(bool, opens);
        platform::ScriptedRandomSource source;
        platform::ScriptedDesktopService desktop;
        source.queue(random);
        app::homePageChance(source, desktop, page);
        // The source is seeded exactly once per call, whether or not a page opens.
        QCOMPARE(source.seeds(), 1);
        QCOMPARE(desktop.openedUrls().size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(desktop.openedUrls().first(), page);
    }

    void theBuildNamesNoHomePageUnlessConfigured() {
        // TAMBLOR_TEST_HOME_PAGE is supplied to the test build, so the expected page follows
        // however the build is configured.
        QCOMPARE(app::homePage(), QStringLiteral(TAMBLOR_TEST_HOME_PAGE));
    }

    void aCursorFileLoadsWithItsHotSpot() {
        const QCursor cursor =
            app::loadCursorFile(writeFile(QStringLiteral("HAND-M.CUR"), cursorBytes(9, 3)));
        QCOMPARE(cursor.hotSpot(), QPoint(9, 3));
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
    }

    void aDamagedCursorFileThrows() {
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            app::loadCursorFile(writeFile(QStringLiteral("bad.cur"), "not a cursor at all....")));
        // Keeping 40 bytes keeps the header and the entry but cuts off most of the image data the
        // entry points to.
        QByteArray truncated = cursorBytes(1, 1).left(40);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, app::loadCursorFile(writeFile(
                                                         QStringLiteral("cut.cur"), truncated)));
    }

    // Reading with the named format alone gives what Qt's guessing reader gives.
    void anImageIsReadAsTheGuessingReaderReadsIt_data() {
        QTest::addColumn<QByteArray>("writtenAs");
        QTest::addColumn<QByteArray>("readAs");
        QTest::newRow("a PNG read as a PNG") << QByteArray("PNG") << QByteArray("PNG");
        QTest::newRow("an icon read as an icon") << QByteArray("ico") << QByteArray("ico");
        QTest::newRow("a JPEG named a PNG") << QByteArray("JPEG") << QByteArray("PNG");
        QTest::newRow("a PNG named an icon") << QByteArray("PNG") << QByteArray("ico");
        // The file holds plain text under the name picture.png, so both readers must return a null
        // image.
        QTest::newRow("a text is no image") << QByteArray() << QByteArray("PNG");
    }
    void anImageIsReadAsTheGuessingReaderReadsIt() {
        QFETCH(QByteArray, writtenAs);
        QFETCH(QByteArray, readAs);
        QByteArray bytes("just some text");
        if (!writtenAs.isEmpty()) {
            QImage image(24, 16, QImage::Format_ARGB32);
            image.fill(Qt::darkGreen);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, writtenAs.constData());
        }
        const QString path = writeFile(QStringLiteral("picture.png"), bytes);
        // The expected image comes from QImageReader given the same format. Rows where the content
        // and the named format differ therefore test agreement between the two readers, not a
        // fixed result.
        const QImage expected = QImageReader(path, readAs).read();
        const QImage image = app::readImageOfFormat(path, readAs.constData());
        QCOMPARE(image.isNull(), expected.isNull());
        QCOMPARE(image.size(), expected.size());
        // The 24 by 16 size itself is required only when the written and the named formats match.
        if (writtenAs == readAs)
            QCOMPARE(image.size(), QSize(24, 16));
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
