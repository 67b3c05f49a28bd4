#include "tests/TreeBuilder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Folders the scan may not read. Root reads every folder, so under root the scan runs as the
// unprivileged user 65534 through setpriv.
class TestScanPermissions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void unreadableFoldersAreDroppedSilently_data();
    void unreadableFoldersAreDroppedSilently();

private:
    QStringList probe(const QString& folder, const QString& pattern);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TreeBuilder> m_tree;
};

void TestScanPermissions::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The other user must reach the tree.
    QVERIFY(QFile::setPermissions(
        m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                           QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    m_tree = std::make_unique<TreeBuilder>(m_dir->path() + QStringLiteral("/tree"));
    m_tree->folder(QString());
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("running as root without setpriv: no way to scan as a user who lacks permissions");
}

void TestScanPermissions::cleanup() {
    QProcess::execute(QStringLiteral("chmod"),
                      {QStringLiteral("-R"), QStringLiteral("u+rwx"), m_dir->path()});
}

QStringList TestScanPermissions::probe(const QString& folder, const QString& pattern) {
    const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/scanprobe");
    QProcess process;
    if (::geteuid() == 0) {
        process.start(QStringLiteral("setpriv"),
                      {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), exe, folder, pattern});
    } else {
        process.start(exe, {folder, pattern});
    }
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return {QStringLiteral("probe failed")};
    }
    return QString::fromUtf8(process.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestScanPermissions::unreadableFoldersAreDroppedSilently_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("listed");
    // Without read permission the folder cannot be listed; without search permission its
    // entries cannot be examined, so neither files nor subfolders are found in it.
    QTest::newRow("a folder without any permission is dropped with all below it") << 0000 << false;
    QTest::newRow("a folder that can be searched but not read is dropped") << 0111 << false;
    QTest::newRow("a folder that can be read but not searched yields nothing") << 0444 << true;
}

void TestScanPermissions::unreadableFoldersAreDroppedSilently() {
    QFETCH(int, mode);
    QFETCH(bool, listed);
    m_tree->file(QStringLiteral("a.jpg"));
    m_tree->file(QStringLiteral("closed/b.jpg"));
    m_tree->file(QStringLiteral("closed/inner/c.jpg"));
    m_tree->file(QStringLiteral("open/d.jpg"));
    m_tree->file(QStringLiteral("open/e.txt"));
    m_tree->chmod(QStringLiteral("closed"), static_cast<mode_t>(mode));
    const QString r = m_tree->root();
    QStringList expected{"D " + r + "/", "D " + r + "/open/"};
    if (listed)
        expected.insert(1, "D " + r + "/closed/");
    expected << "F " + r + "/a.jpg"
             << "F " + r + "/open/d.jpg"
             << "BOXES 0";
    QCOMPARE(probe(r, QStringLiteral("*.jpg")), expected);
}

QTEST_GUILESS_MAIN(TestScanPermissions)
#include "tst_scanpermissions.moc"
