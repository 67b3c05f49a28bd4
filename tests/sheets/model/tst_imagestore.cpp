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

QByteArray picture(const QString& name) {
    return testData(QStringLiteral("images/") + name);
}

} // namespace

class ImageStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ImageStore> m_store;

    QString write(const QString& name, const QByteArray& bytes) {
        QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<ImageStore>(m_dir->path());
    }

    void keepsTheBytesOfTheMomentOfInsertion() {
        QByteArray original = picture(QStringLiteral("logo.png"));
        QString path = write(QStringLiteral("picture.png"), original);
        auto image = m_store->capture(path);
        write(QStringLiteral("picture.png"), picture(QStringLiteral("red.png")));
        QFile::remove(path);
        QCOMPARE(image->bytes(), original);
        QCOMPARE(image->info().pixelWidth, 200);
        QCOMPARE(image->size(), qint64(original.size()));
    }

    void leavesNoFileBehindInItsFolder() {
        m_store->capture(write(QStringLiteral("a.png"), picture(QStringLiteral("red.png"))));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.png")});
    }

    void expandsCompressedMetafiles() {
        QByteArray emf = picture(QStringLiteral("frame.emf"));
        auto image = m_store->capture(write(QStringLiteral("frame.emz"), gzipped(emf)));
        QCOMPARE(image->info().format, ImageFormat::Emf);
        QCOMPARE(image->bytes(), emf);
    }

    void refusesAndGivesBackTheSpace_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("described");
        QTest::newRow("a text file")
            << picture(QStringLiteral("notes.txt")) << QStringLiteral("not a picture");
        QTest::newRow("an empty file") << QByteArray() << QStringLiteral("empty");
        QTest::newRow("a damaged compressed metafile")
            << gzipped(picture(QStringLiteral("frame.emf"))).left(300) << QStringLiteral("damaged");
    }
    void refusesAndGivesBackTheSpace() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, described);
        auto kept =
            m_store->capture(write(QStringLiteral("kept.png"), picture(QStringLiteral("red.png"))));
        qint64 before = m_store->spoolSize();
        try {
            m_store->capture(write(QStringLiteral("refused.png"), bytes));
            QFAIL("the file was captured");
        } catch (const ModelError& error) {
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
        QTest::newRow("a named pipe nobody writes to") << QStringLiteral("pipe.png");
    }
    void refusesWhatIsNoReadableFile() {
        QFETCH(QString, name);
        QDir(m_dir->path()).mkdir(QStringLiteral("folder.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath("pipe.png")).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(ModelError, m_store->capture(m_dir->filePath(name)));
    }

    void comparesImagesByTheirBytes() {
        QByteArray red = picture(QStringLiteral("red.png"));
        auto first = m_store->capture(write(QStringLiteral("red.png"), red));
        auto same = m_store->capture(write(QStringLiteral("red2.png"), red));
        QByteArray changed = red;
        changed[changed.size() - 1] = char(changed.back() ^ 1);
        auto other = m_store->captureBytes(changed);
        QVERIFY(first->sameBytes(*same));
        QCOMPARE(first->contentKey(), same->contentKey());
        QVERIFY(!first->sameBytes(*other));
    }
};

QTEST_GUILESS_MAIN(ImageStoreTest)
#include "tst_imagestore.moc"
