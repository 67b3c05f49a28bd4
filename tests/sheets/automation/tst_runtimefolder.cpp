// The private folder of the automation sockets.
#include "automation/Fault.h"
#include "automation/Registration.h"
#include "automation/RuntimeFolder.h"
#include "automation/UnixSocket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace tamblor::sheets::automation;

// Qt Test fixture that checks where the socket folder lies, that ensure() makes it owner-only and
// refuses folders it cannot trust, and that only one Registration at a time holds the registered
// socket name.
class TestRuntimeFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theFolderComesFromTheEnvironment_data();
    void theFolderComesFromTheEnvironment();
    void aMissingFolderIsCreatedPrivate();
    void anUnsafeFolderIsRefused_data();
    void anUnsafeFolderIsRefused();
    void aFolderOfAnotherUserIsRefused();
    void oneInstanceHoldsTheWellKnownName();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls init() before every test function, so each one gets an empty temporary directory;
// replacing the old QTemporaryDir deletes it with its contents.
void TestRuntimeFolder::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

// Each row gives the value for XDG_RUNTIME_DIR and the path defaultPath() must then return; an
// empty value stands for the variable being unset.
void TestRuntimeFolder::theFolderComesFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("runtime");
    QTest::addColumn<QString>("expected");
    QTest::newRow("under XDG_RUNTIME_DIR")
        << QByteArray("/run/user/1000") << "/run/user/1000/tamblor-sheets";
    QTest::newRow("under /tmp with the uid when it is not set")
        << QByteArray() << QStringLiteral("/tmp/tamblor-sheets-%1").arg(getuid());
    QTest::newRow("a relative XDG_RUNTIME_DIR is ignored")
        << QByteArray("relative/dir") << QStringLiteral("/tmp/tamblor-sheets-%1").arg(getuid());
}

void TestRuntimeFolder::theFolderComesFromTheEnvironment() {
    QFETCH(QByteArray, runtime);
    QFETCH(QString, expected);
    // The variable is saved so that the rows and later tests run under the environment the process
    // started with.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    const QString path = RuntimeFolder::defaultPath();
    // The variable is restored before QCOMPARE, because a failing comparison returns from the
    // function and would skip this line.
    qputenv("XDG_RUNTIME_DIR", saved);
    QCOMPARE(path, expected);
}

void TestRuntimeFolder::aMissingFolderIsCreatedPrivate() {
    RuntimeFolder folder(m_dir->filePath(QStringLiteral("sockets")));
    folder.ensure();
    struct stat st {};
    // lstat rather than stat, so that a link in the folder's place would be reported as a link and
    // not as its target.
    QCOMPARE(lstat(QFile::encodeName(folder.path()).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    // Only the permission bits are compared: 0700 lets the owner read, write and enter, and nobody
    // else.
    QCOMPARE(int(st.st_mode & 0777), 0700);
    folder.ensure(); // a second time finds it fine
}

void TestRuntimeFolder::anUnsafeFolderIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder others may enter") << "open";
    QTest::newRow("a link to a private folder") << "link";
    QTest::newRow("a file in its place") << "file";
}

// Each row puts a different thing at the path before ensure(), and every one of them must end in a
// Fault.
void TestRuntimeFolder::anUnsafeFolderIsRefused() {
    QFETCH(QString, kind);
    const QString path = m_dir->filePath(QStringLiteral("sockets"));
    if (kind == QLatin1String("open")) {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    } else if (kind == QLatin1String("link")) {
        const QString real = m_dir->filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkdir(real));
        // The target is made private so that being a link is the only thing wrong with the path.
        QVERIFY(::chmod(QFile::encodeName(real).constData(), 0700) == 0);
        QVERIFY(QFile::link(real, path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY_THROWS_EXCEPTION(Fault, RuntimeFolder(path).ensure());
}

void TestRuntimeFolder::aFolderOfAnotherUserIsRefused() {
    // Only root may give a file to another user, so without root the test is skipped rather than
    // failed.
    if (geteuid() != 0)
        QSKIP("needs root to give the folder to another user");
    const QString path = m_dir->filePath(QStringLiteral("sockets"));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0700) == 0);
    // The mode is owner-only, so ownership by another uid is the only reason ensure() has to
    // refuse the folder.
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    QVERIFY_THROWS_EXCEPTION(Fault, RuntimeFolder(path).ensure());
}

// The first claim must return a valid descriptor with the socket answering. A second Registration
// on the same folder must get an invalid descriptor and must not hold the name.
void TestRuntimeFolder::oneInstanceHoldsTheWellKnownName() {
    const RuntimeFolder folder(m_dir->filePath(QStringLiteral("sockets")));
    auto first = std::make_unique<Registration>(folder);
    FileDescriptor held = first->claim();
    QVERIFY(held.valid());
    QVERIFY(unixsocket::isAnswering(folder.registeredSocket()));
    Registration second(folder);
    QVERIFY(!second.claim().valid());
    QVERIFY(!second.holds());

    // An instance that died without cleaning up leaves a name nobody answers: it is taken over.
    held.reset();
    QVERIFY(!unixsocket::isAnswering(folder.registeredSocket()));
    Registration third(folder);
    FileDescriptor taken = third.claim();
    QVERIFY(taken.valid());
    QVERIFY(unixsocket::isAnswering(folder.registeredSocket()));
}

QTEST_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
