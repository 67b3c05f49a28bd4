// The private folder of the automation sockets.
#include "sheets/protocol/Fault.h"
#include "sheets/protocol/RuntimeFolder.h"
#include "sheets/protocol/UnixSocket.h"
#include "tests/TreeBuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace tamblor::sheets::protocol;

// Tests how RuntimeFolder::defaultPath chooses the socket folder from the environment and what
// ensure() accepts. Every test gets a fresh temporary folder, and the three environment variables
// are restored after it.
class TestRuntimeFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void underXdgRuntimeDirItIsAFixedName();
    void withoutARuntimeFolderAFreshPrivateOneIsMadeAndFoundAgain_data();
    void withoutARuntimeFolderAFreshPrivateOneIsMadeAndFoundAgain();
    void aRecordedFolderThatCannotServeIsReplaced_data();
    void aRecordedFolderThatCannotServeIsReplaced();
    void aFolderAnotherUserMadeFirstStopsNothing();
    void aMissingFolderIsCreatedPrivate();
    void anUnsafeFolderIsRefused_data();
    void anUnsafeFolderIsRefused();
    void aFolderOfAnotherUserIsRefused();

private:
    // No runtime folder; the cache and temporary folders inside the test's own folder.
    void withoutRuntimeFolder(const QByteArray& runtime = QByteArray());

    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the values of kVariables in the same order, as init found them. A null entry means the
    // variable was unset.
    QByteArray m_savedEnvironment[3];
};

namespace {

// These are the variables the tests steer defaultPath with. Their order matches
// m_savedEnvironment.
const char* const kVariables[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "TMPDIR"};

// Returns true only for a directory owned by the effective user whose permission bits are exactly
// 0700. When no status is returned, the result is false.
bool isPrivateFolderOfMine(const QString& path) {
    const auto st = TreeBuilder::linkStatus(path);
    return st && S_ISDIR(st->st_mode) && st->st_uid == geteuid() && (st->st_mode & 0777) == 0700;
}

} // namespace

// Saves the variables before any test changes them, so cleanup can put them back.
void TestRuntimeFolder::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    for (int i = 0; i < 3; ++i)
        m_savedEnvironment[i] = qgetenv(kVariables[i]);
}

// A null saved value is unset again rather than set to an empty string, which would be a different
// environment for the next test.
void TestRuntimeFolder::cleanup() {
    for (int i = 0; i < 3; ++i) {
        if (m_savedEnvironment[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], m_savedEnvironment[i]);
    }
    // Destroying the QTemporaryDir removes the folder along with everything the test made inside
    // it.
    m_dir.reset();
}

// An empty argument unsets XDG_RUNTIME_DIR. Any other value, such as "relative/dir", is set as
// given.
void TestRuntimeFolder::withoutRuntimeFolder(const QByteArray& runtime) {
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    // The cache folder is not created here. The later check for
    // cache/tamblor-sheets/runtime-folder shows that defaultPath itself writes under it.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("cache"))));
    // TMPDIR must exist, because the fresh folder is made inside it.
    QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("tmp"))));
    qputenv("TMPDIR", QFile::encodeName(m_dir->filePath(QStringLiteral("tmp"))));
}

// Only the returned path is compared, so /run/user/1000 need not exist.
void TestRuntimeFolder::underXdgRuntimeDirItIsAFixedName() {
    qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
    QCOMPARE(RuntimeFolder::defaultPath(), QStringLiteral("/run/user/1000/tamblor-sheets"));
}

void TestRuntimeFolder::withoutARuntimeFolderAFreshPrivateOneIsMadeAndFoundAgain_data() {
    QTest::addColumn<QByteArray>("runtime");
    QTest::newRow("when XDG_RUNTIME_DIR is not set") << QByteArray();
    QTest::newRow("when XDG_RUNTIME_DIR is relative") << QByteArray("relative/dir");
}

void TestRuntimeFolder::withoutARuntimeFolderAFreshPrivateOneIsMadeAndFoundAgain() {
    QFETCH(QByteArray, runtime);
    withoutRuntimeFolder(runtime);
    const QString path = RuntimeFolder::defaultPath();
    const QString prefix = m_dir->filePath(QStringLiteral("tmp/tamblor-sheets-"));
    // The fresh folder must lie in TMPDIR and carry the tamblor-sheets- prefix.
    QVERIFY2(path.startsWith(prefix), qPrintable(path));
    // A name made of the prefix and the user id alone could be created ahead of time by someone
    // else.
    QVERIFY2(path != prefix + QString::number(getuid()), "a name anyone can guess");
    QVERIFY(isPrivateFolderOfMine(path));
    // ensure() must accept the folder that defaultPath has just made.
    RuntimeFolder(path).ensure();
    // Every process of the user finds the same folder, so attach finds the registered instance.
    QCOMPARE(RuntimeFolder::defaultPath(), path);
    // The chosen folder is recorded in the cache, and that record is how the second call finds it.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("cache/tamblor-sheets/runtime-folder"))));
}

void TestRuntimeFolder::aRecordedFolderThatCannotServeIsReplaced_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("it was removed (by a cleaner of temporary files)") << "removed";
    QTest::newRow("it was opened to other users") << "opened";
    QTest::newRow("a link stands in its place") << "link";
    QTest::newRow("another user made a folder of that name after it went") << "other user";
}

void TestRuntimeFolder::aRecordedFolderThatCannotServeIsReplaced() {
    QFETCH(QString, change);
    // Only root can chown a folder to another user, so this row is skipped otherwise.
    if (change == QLatin1String("other user") && geteuid() != 0)
        QSKIP("needs root to give the folder to another user");
    withoutRuntimeFolder();
    // This first call makes a private folder and records it. Each row then spoils that folder in
    // its own way.
    const QString first = RuntimeFolder::defaultPath();
    const QByteArray local = QFile::encodeName(first);
    if (change == QLatin1String("opened")) {
        // Mode 0755 lets other users enter the folder, so it no longer counts as private.
        QCOMPARE(::chmod(local.constData(), 0755), 0);
    } else {
        // The folder is removed in every row except "opened". For "link" and "other user",
        // something else then takes its place.
        QCOMPARE(::rmdir(local.constData()), 0);
        if (change == QLatin1String("link")) {
            // Puts a symbolic link to the test folder under the recorded name.
            QVERIFY(QFile::link(m_dir->path(), first));
        } else if (change == QLatin1String("other user")) {
            QCOMPARE(::mkdir(local.constData(), 0700), 0);
            // Gives the new folder to user and group 65534, so it is 0700 but not the caller's.
            QCOMPARE(::chown(local.constData(), 65534, 65534), 0);
        }
    }
    // This second call must notice that the recorded folder no longer serves, then make and record
    // a new one.
    const QString second = RuntimeFolder::defaultPath();
    QVERIFY(second != first);
    QVERIFY(isPrivateFolderOfMine(second));
    RuntimeFolder(second).ensure();
    QCOMPARE(RuntimeFolder::defaultPath(), second);
}

// The attack on a fixed fallback name: another user creates /tmp/tamblor-sheets-UID before the
// victim's first run. The victim here is user 65534 (setpriv), the other user root.
void TestRuntimeFolder::aFolderAnotherUserMadeFirstStopsNothing() {
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs root and setpriv to act as two users");
    // This is the name a fixed fallback would give user 65534. Root makes it first, with mode
    // 0700, so that user cannot use it.
    const QString squatted = QStringLiteral("/tmp/tamblor-sheets-65534");
    const QByteArray squattedLocal = QFile::encodeName(squatted);
    // If the name already exists, the test skips rather than touch a folder it did not make.
    if (::mkdir(squattedLocal.constData(), 0700) != 0)
        QSKIP("/tmp/tamblor-sheets-65534 exists already; not touching it");
    // Mode 0711 lets user 65534 pass through the test folder to reach home without listing it.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0711), 0);
    const QString home = m_dir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkdir(home));
    // The home folder is owned by user 65534, so the probe, running as that user, can create files
    // there.
    QCOMPARE(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);

    // Runs the probe under setpriv as user and group 65534 with no supplementary groups. It stores
    // the probe's exit status in status and returns the folder it printed.
    const auto runAsVictim = [&](int& status) {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing all three variables makes the probe choose its folder without XDG_RUNTIME_DIR,
        // XDG_CACHE_HOME or TMPDIR.
        for (const char* variable : kVariables)
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("HOME"), home);
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"),
                     QStringLiteral(TAMBLOR_RUNTIME_FOLDER_PROBE)});
        probe.waitForFinished(10'000);
        status = probe.exitCode();
        // A nonzero exit means the probe printed the Fault's reason on standard error, so that
        // reason is passed on as a warning.
        if (status != 0)
            qWarning("%s", probe.readAllStandardError().constData());
        return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
    };
    int status = -1;
    const QString first = runAsVictim(status);
    int again = -1;
    // The second run must find the folder the first one made and recorded.
    const QString second = runAsVictim(again);
    // Cleans up before any comparison, so a failing QCOMPARE cannot leave folders behind in /tmp.
    // The occupied name is removed separately, and only if it is empty.
    for (const QString& made : {first, second})
        if (made != squatted && made.startsWith(QStringLiteral("/tmp/tamblor-sheets-")))
            QDir(made).removeRecursively();
    ::rmdir(squattedLocal.constData());

    QCOMPARE(status, 0);
    // The victim must end up in some folder other than the one root made first.
    QVERIFY2(first != squatted, qPrintable(first));
    QCOMPARE(again, 0);
    QCOMPARE(second, first);
}

void TestRuntimeFolder::aMissingFolderIsCreatedPrivate() {
    // The sockets folder does not exist yet, so ensure() has to create it.
    RuntimeFolder folder(m_dir->filePath(QStringLiteral("sockets")));
    folder.ensure();
    const auto st = TreeBuilder::linkStatus(folder.path());
    QVERIFY(st);
    QVERIFY(S_ISDIR(st->st_mode));
    QCOMPARE(int(st->st_mode & 0777), 0700);
    folder.ensure(); // a second time finds it fine
}

void TestRuntimeFolder::anUnsafeFolderIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder others may enter") << "open";
    QTest::newRow("a link to a private folder") << "link";
    QTest::newRow("a file in its place") << "file";
}

// Each row puts something under the name sockets that ensure() must refuse with a Fault.
void TestRuntimeFolder::anUnsafeFolderIsRefused() {
    QFETCH(QString, kind);
    const QString path = m_dir->filePath(QStringLiteral("sockets"));
    if (kind == QLatin1String("open")) {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    } else if (kind == QLatin1String("link")) {
        const QString real = m_dir->filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkdir(real));
        // The link's target is itself private, so the row refuses the link as such, not what it
        // points to.
        QVERIFY(::chmod(QFile::encodeName(real).constData(), 0700) == 0);
        QVERIFY(QFile::link(real, path));
    } else {
        // Opening for writing creates an empty regular file under the folder's name.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY_THROWS_EXCEPTION(Fault, RuntimeFolder(path).ensure());
}

void TestRuntimeFolder::aFolderOfAnotherUserIsRefused() {
    if (geteuid() != 0)
        QSKIP("needs root to give the folder to another user");
    const QString path = m_dir->filePath(QStringLiteral("sockets"));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0700) == 0);
    // The folder is a directory with mode 0700 but belongs to user 65534, so only its owner is
    // wrong.
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    QVERIFY_THROWS_EXCEPTION(Fault, RuntimeFolder(path).ensure());
}

// Uses a full application main, unlike the GUI-less main of the other tests.
QTEST_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
