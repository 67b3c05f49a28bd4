/*
 * Tests that saving through the real xlsx storage replaces the target file atomically. A failing
 * or killed save leaves the old file byte for byte, permissions survive, read-only targets and
 * links planted by other users are refused, and leftovers of killed saves are cleaned up
 * selectively. init builds a workbook with one picture, saves it as book.xlsx and keeps its bytes
 * in m_before. Each test then changes the workbook, saves again and compares against that
 * snapshot. The image store spools into a subfolder, which folderEntries leaves out, so only what
 * a save left behind is compared.
 */
#include "sheets/model/ImageProbe.h"
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/TestData.h"
#include "tests/TreeBuilder.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tamblor::sheets;
using tamblor::ErrorKind;

namespace {

// Returns empty bytes for a missing or unreadable file, so a vanished target compares unequal to
// m_before.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture whose stored bytes fail half-way, as a disk error would.
class FailingImage final : public CapturedImage {
public:
    // probeImage runs on the full bytes, so the picture looks normal until its stored bytes are
    // read.
    explicit FailingImage(QByteArray bytes)
        : m_bytes(std::move(bytes)), m_info(probeImage(m_bytes)) {}
    const ImageInfo& info() const override { return m_info; }
    qint64 size() const override { return m_bytes.size(); }
    // Serves only the first half of the bytes and returns -1 at or past the middle. For 1000
    // bytes, read(400, 200) gives 100 bytes and read(500, ...) fails.
    qint64 read(qint64 offset, char* into, qint64 length) const override {
        if (offset >= m_bytes.size() / 2)
            return -1;
        qint64 count = std::min(length, m_bytes.size() / 2 - offset);
        memcpy(into, m_bytes.constData() + offset, size_t(count));
        return count;
    }
    std::uint32_t contentKey() const override { return 0; }

private:
    QByteArray m_bytes;
    ImageInfo m_info;
};

} // namespace

class AtomicSaveTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    std::shared_ptr<WorkbookModel> m_workbook;
    QString m_path;
    QByteArray m_before;

    // Lists files only, hidden ones included, so dot-named temporary files are counted while the
    // spool and shared folders are not.
    QStringList folderEntries() const {
        return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkdir(QStringLiteral("spool"));
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->filePath(QStringLiteral("spool"))));
        m_workbook = m_application->addWorkbook();
        m_workbook->activeSheet()->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        m_path = m_dir->filePath(QStringLiteral("book.xlsx"));
        m_workbook->saveAs(m_path);
        m_before = readAll(m_path);
    }

    // The second sheet's picture fails partway through the write. The error must name the target
    // file in quotes, and the original bytes stay while no temporary file remains beside them.
    void aFailedSaveLeavesTheFileAsItWas() {
        m_workbook->addSheet()->insertPicture(std::make_shared<FailingImage>(readAll(
                                                  testDataPath(QStringLiteral("images/logo.png")))),
                                              QStringLiteral("logo.png"));
        try {
            m_workbook->save();
            QFAIL("the save succeeded");
        } catch (const ModelError& error) {
            QVERIFY2(error.description().contains(QStringLiteral("\"book.xlsx\"")),
                     qPrintable(error.description()));
        }
        QCOMPARE(readAll(m_path), m_before);
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("book.xlsx")});
        QVERIFY(m_workbook->isModified());
    }

    // The mode 0640 is set after init's save, so the check shows that the next save carries over
    // the target's mode rather than applying a default. The sheet2 part proves the file really was
    // rewritten.
    void aSaveKeepsTheFilesPermissions() {
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0640) == 0);
        m_workbook->addSheet();
        m_workbook->save();
        const auto status = TreeBuilder::status(m_path);
        QVERIFY(status);
        QCOMPARE(status->st_mode & 07777, mode_t(0640));
        QCOMPARE(zipEntries(m_path).contains("xl/worksheets/sheet2.xml"), true);
    }

    // Links are followed as the kernel's protected-symlinks rule follows them: only the user's
    // own (or root's); a link another user planted in a shared sticky folder is refused.
    void aLinkIsFollowedOnlyWhenItIsTheUsersOwn_data() {
        QTest::addColumn<bool>("planted");
        QTest::newRow("a link the user made updates the file it leads to") << false;
        QTest::newRow("a link another user planted in a shared folder is refused") << true;
    }
    // The shared folder is made world-writable and sticky. Planting a link as another uid needs
    // root, so without root the planted case is skipped.
    void aLinkIsFollowedOnlyWhenItIsTheUsersOwn() {
        QFETCH(bool, planted);
        const QString shared = m_dir->filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        const QString link = shared + QStringLiteral("/link.xlsx");
        if (planted) {
            if (::geteuid() != 0)
                QSKIP("needs root to plant a link as another user (setpriv)");
            QCOMPARE(
                QProcess::execute(QStringLiteral("setpriv"),
                                  {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                   QStringLiteral("--clear-groups"), QStringLiteral("ln"),
                                   QStringLiteral("-s"), m_path, link}),
                0);
        } else {
            QVERIFY(QFile::link(m_path, link));
        }
        // The added sheet makes a rewrite detectable. Through the user's own link, sheet2.xml
        // appears in the file the link leads to. A refused save must mention another user and
        // leave that file equal to m_before.
        m_workbook->addSheet();
        try {
            m_workbook->saveAs(link);
            QVERIFY2(!planted, "saved through another user's link");
            QVERIFY(zipEntries(m_path).contains("xl/worksheets/sheet2.xml"));
        } catch (const ModelError& error) {
            QVERIFY2(planted, qPrintable(error.description()));
            QVERIFY2(error.description().contains(QStringLiteral("another user")),
                     qPrintable(error.description()));
            QCOMPARE(readAll(m_path), m_before);
        }
        // In both cases the link is not replaced by a regular file, and the shared folder holds
        // nothing but the link, so no temporary file stays there.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("link.xlsx")});
    }

    // Even where the folder would let the rename through (and for root, who may write anything),
    // a file without write permission is not replaced.
    void aReadOnlyFileIsNotReplaced() {
        // The folder stays writable, so only the file's own mode can stop the replacement. Saving
        // twice shows the refusal repeats and is thrown both as ReadOnlyFileError and as a
        // ModelError of kind ReadOnlyFile.
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0444) == 0);
        m_workbook->addSheet();
        QVERIFY_THROWS_EXCEPTION(ReadOnlyFileError, m_workbook->save());
        try {
            m_workbook->save();
            QFAIL("the read-only file was replaced");
        } catch (const ModelError& error) {
            QCOMPARE(error.kind(), ErrorKind::ReadOnlyFile);
        }
        QCOMPARE(readAll(m_path), m_before);
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("book.xlsx")});
        QVERIFY(m_workbook->isModified());
    }

    // A save removes the temporary files that killed saves left in its folder, and only those.
    void aSaveRemovesOnlyItsOwnUnheldLeftovers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // 0 plain, 1 held by a running save, 2 another user's
        QTest::addColumn<bool>("removed");
        // Leftovers are named .<target>.tamblor-save-<suffix>. The first row's target is
        // other.xlsx, not book.xlsx, so a save removes leftovers of any target in its folder, not
        // only of its own.
        QTest::newRow("a killed save's temporary file is removed")
            << ".other.xlsx.tamblor-save-Ab12Cd" << 0 << true;
        QTest::newRow("a running save's locked temporary file is kept")
            << ".book.xlsx.tamblor-save-Ab12Cd" << 1 << false;
        QTest::newRow("another user's temporary file is kept")
            << ".book.xlsx.tamblor-save-Ab12Cd" << 2 << false;
        QTest::newRow("a hidden file named otherwise is kept") << ".book.xlsx.Ab12Cd" << 0 << false;
    }
    void aSaveRemovesOnlyItsOwnUnheldLeftovers() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, removed);
        const QString path = m_dir->filePath(name);
        // The file is created with mode 0600 and kept open. Kind 1 takes an exclusive flock as a
        // running save would. Kind 2 gives the file to another uid, which only root can do.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        if (kind == 1)
            QVERIFY(::flock(fd, LOCK_EX) == 0);
        if (kind == 2 && ::geteuid() != 0) {
            ::close(fd);
            QSKIP("needs root to give a file to another user");
        }
        if (kind == 2)
            QVERIFY(::fchown(fd, 65534, 65534) == 0);
        m_workbook->addSheet();
        m_workbook->save();
        ::close(fd);
        // fd is closed only after the save, so a lock taken above is held throughout. A removed
        // leftover leaves just book.xlsx; a kept one leaves two files.
        QCOMPARE(!QFileInfo::exists(path), removed);
        QCOMPARE(folderEntries().size(), removed ? 1 : 2);
    }

    // The failed saveAs must leave filePath at the earlier absolute path.
    void aSaveIntoAMissingFolderIsAnError() {
        QVERIFY_THROWS_EXCEPTION(
            ModelError, m_workbook->saveAs(m_dir->filePath(QStringLiteral("no/book.xlsx"))));
        QCOMPARE(m_workbook->filePath(), QFileInfo(m_path).absoluteFilePath());
    }

    // A save process killed at any moment leaves either the old file or the new one, whole.
    void aKilledSaveLeavesTheOldFileWhole_data() {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("killed as the save begins") << 0;
        QTest::newRow("killed while pictures are written") << 150;
        QTest::newRow("killed late in the save") << 600;
    }
    // The helper program saves 24 noise pictures to m_path and prints saving just before it calls
    // saveAs. The test then waits delayMs and kills the helper outright.
    void aKilledSaveLeavesTheOldFileWhole() {
        QFETCH(int, delayMs);
        QProcess process;
        process.start(QStringLiteral(TAMBLOR_SAVE_HELPER), {QStringLiteral("24"), m_path});
        QVERIFY(process.waitForStarted());
        // Waits up to 30 seconds for the helper's first line.
        QVERIFY(process.waitForReadyRead(30000));
        QCOMPARE(process.readLine().trimmed(), QByteArray("saving"));
        QThread::msleep(ulong(delayMs));
        process.kill();
        process.waitForFinished();
        // At most one temporary file is left, recognisable, and the next save removes it.
        QStringList left = folderEntries();
        left.removeOne(QStringLiteral("book.xlsx"));
        QVERIFY2(left.size() <= 1, qPrintable(left.join(QLatin1Char(' '))));
        for (const QString& name : left)
            QVERIFY2(name.startsWith(QStringLiteral(".book.xlsx.tamblor-save-")), qPrintable(name));
        // A save from a separate application into the same folder is what removes a killed save's
        // leftover. next.xlsx is then deleted, so only book.xlsx should remain.
        XlsxStorage storage;
        SheetsApplication other(storage, std::make_shared<ImageStore>());
        auto next = other.addWorkbook();
        next->saveAs(m_dir->filePath(QStringLiteral("next.xlsx")));
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("next.xlsx"))));
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("book.xlsx")});
        QByteArray now = readAll(m_path);
        // Either outcome is accepted, but never a mixture. An unchanged file is the old one;
        // otherwise it must be the helper's complete file.
        if (now == m_before) {
            qInfo("killed before the new file replaced the old one");
            return;
        }
        qInfo("the save had finished before the kill");
        // The save had finished: the new file must be complete.
        auto entries = zipEntries(m_path);
        // The test expects the 24th picture as xl/media/image24.bmp, with its full size of 54
        // header bytes plus 1024*1024*3 pixel bytes, so a truncated archive fails here.
        QCOMPARE(entries.value("xl/media/image24.bmp").bytes.size(), 54 + 1024 * 1024 * 3);
    }
};

QTEST_GUILESS_MAIN(AtomicSaveTest)
#include "tst_atomicsave.moc"
