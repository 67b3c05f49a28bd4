#include "engine/inprocess/InProcessApplicationProvider.h"
#include "engine/prepare/PreparingProvider.h"
#include "engine/run/InsertRun.h"
#include "engine/run/RunWindow.h"
#include "platform/ScriptedMessageBoxService.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/pictureprep/PictureFiles.h"

#include <QTemporaryDir>
#include <QtTest>

// The window's run through a preparing provider: the pictures it inserts are the prepared ones,
// named and sized as their originals, and the copies go with the provider.
using namespace tamblor;
using namespace tamblor::testing;

namespace {

class ListWindow final : public engine::RunWindow {
public:
    explicit ListWindow(QStringList entries) : m_entries(std::move(entries)) {}
    bool toTheRight() override { return false; }
    bool belowEachOther() override { return true; }
    bool intoTargetFile() override { return false; }
    bool oneSheet() override { return true; }
    QString targetText() override { return QString(); }
    int entryCount() override { return int(m_entries.size()); }
    QString entryText(int index) override { return m_entries.at(index - 1); }
    void setBusy(bool) override {}
    void setProgressValue(double) override {}
    void setProgressText(const QString&) override {}
    void yield() override {}

private:
    QStringList m_entries;
};

// The folders of prepared copies in the temporary folder.
QStringList copyFolders() {
    return QDir(QDir::tempPath()).entryList({"tamblor-pictures-*"}, QDir::Dirs);
}

} // namespace

class PreparingProviderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    sheets::XlsxStorage m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_inner;
    platform::ScriptedMessageBoxService m_boxes;

    // A temporary folder of the test's own: the copies' folders are counted there, and other
    // programs' runs (tests run side by side) make theirs in the shared one.
    QTemporaryDir m_ownTemp;
    QByteArray m_sharedTemp;

private slots:
    void initTestCase() {
        QVERIFY(m_ownTemp.isValid());
        m_sharedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_ownTemp.path()));
        QCOMPARE(QDir::tempPath(), m_ownTemp.path());
    }
    void cleanupTestCase() {
        if (m_sharedTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_sharedTemp);
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_inner = std::make_unique<engine::inprocess::InProcessApplicationProvider>(m_storage);
    }

    void insertsPreparedPicturesAsTheirOriginals_data() {
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<qint64>("largestStored");
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("maxPixels");
        QTest::newRow("smaller pictures on: the large photo as a copy")
            << true << qint64(200000) << QSize(2400, 1800) << 1000;
        QTest::newRow("smaller pictures off: stored as they are")
            << false << qint64(-1) << QSize(2400, 1800) << 1000;
        // 1200 x 800 at most 400 long: a copy of 400 x 267, not quite the original's ratio.
        QTest::newRow("a copy whose whole pixels are not in the original's ratio")
            << true << qint64(200000) << QSize(1200, 800) << 400;
    }
    void insertsPreparedPicturesAsTheirOriginals() {
        QFETCH(bool, shrink);
        QFETCH(qint64, largestStored);
        QFETCH(QSize, photo);
        QFETCH(int, maxPixels);
        const QStringList list{
            saveImage(photoImage(photo.width(), photo.height()), m_dir->filePath("large.jpg"),
                      "JPEG", 72),
            saveImage(drawingImage(200, 100, true), m_dir->filePath("small.png"), "PNG"),
            makeSvg(m_dir->filePath("plan.svg"), "4in", "3in"), m_dir->filePath("missing.jpg")};
        const QStringList foldersBefore = copyFolders();
        QList<double> widths, heights;
        QStringList names;
        qint64 largest = 0;
        {
            engine::PreparingProvider provider(
                *m_inner, list, pictureoptions::ShrinkOptions{shrink, maxPixels, 85});
            ListWindow window(list);
            engine::insertPictures(window, provider, m_boxes);
            for (const auto& picture :
                 m_inner->newestModel()->activeWorkbook()->activeSheet()->pictures()) {
                names.append(picture->description());
                widths.append(picture->width());
                heights.append(picture->height());
                largest = qMax(largest, picture->image()->size());
            }
            QCOMPARE(copyFolders().size(), foldersBefore.size() + 1);
        }
        // The missing file is refused as before; the others keep their names and sizes.
        QCOMPARE(names, (QStringList{"large.jpg", "small.png", "plan.svg"}));
        // The PNG says 3780 dots per metre, a hair over 96 per inch.
        const QList<QSizeF> natural{QSizeF(photo), {150, 75}, {288, 216}};
        for (int i = 0; i < natural.size(); ++i) {
            QVERIFY2(qAbs(widths[i] - natural[i].width()) < 0.05, qPrintable(names[i]));
            QVERIFY2(qAbs(heights[i] - natural[i].height()) < 0.05, qPrintable(names[i]));
        }
        if (largestStored > 0)
            QVERIFY2(largest < largestStored, qPrintable(QString::number(largest)));
        else
            QCOMPARE(largest, QFileInfo(list[0]).size());
        // The copies went with the provider.
        QCOMPARE(copyFolders(), foldersBefore);
    }
};

QTEST_MAIN(PreparingProviderTest)
#include "tst_preparingprovider.moc"
