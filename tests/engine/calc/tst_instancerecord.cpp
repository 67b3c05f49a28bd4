/*
 * Checks InstanceRecord, a list of names kept in a file. A repeated add moves the name to the end,
 * removing a name the list lacks still reports success, a missing file reads as no names, and a
 * write that fails leaves the stored names unchanged.
 */
#include "engine/calc/InstanceRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

using tamblor::engine::calc::InstanceRecord;

class TestInstanceRecord : public QObject {
    Q_OBJECT
private slots:
    void init();
    void keepsNamesNewestLastWithoutDuplicates();
    void removingForgetsOnlyThatName();
    void aMissingRecordHasNoNames();
    void anUnwritableRecordIsLeftAsItWas();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TestInstanceRecord::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // The state folder does not exist yet, so the first add has to create it.
    m_file = m_dir->filePath("state/instances");
}

void TestInstanceRecord::keepsNamesNewestLastWithoutDuplicates() {
    InstanceRecord record(m_file);
    QVERIFY(record.add("a"));
    QVERIFY(record.add("b"));
    QVERIFY(record.add("a"));
    // A second record over the same file shows what was written to disk, not what the first object
    // holds in memory.
    QCOMPARE(InstanceRecord(m_file).names(), QStringList({"b", "a"}));
}

void TestInstanceRecord::removingForgetsOnlyThatName() {
    InstanceRecord record(m_file);
    record.add("a");
    record.add("b");
    record.add("c");
    QVERIFY(record.remove("b"));
    // Removing an unknown name still returns true.
    QVERIFY(record.remove("unknown"));
    QCOMPARE(record.names(), QStringList({"a", "c"}));
}

void TestInstanceRecord::aMissingRecordHasNoNames() {
    QVERIFY(InstanceRecord(m_file).names().isEmpty());
}

void TestInstanceRecord::anUnwritableRecordIsLeftAsItWas() {
    // As root, the folder permissions below would not stop the write. The test instead reruns only
    // this function in a child process as user and group 65534, and the child's exit code decides
    // the result.
    if (geteuid() == 0) {
        // Root writes into read-only folders: check as an ordinary user instead.
        QProcess child;
        child.start("setpriv",
                    {"--reuid=65534", "--regid=65534", "--clear-groups",
                     QCoreApplication::applicationFilePath(), "anUnwritableRecordIsLeftAsItWas"});
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAllStandardOutput() + child.readAllStandardError());
        return;
    }
    InstanceRecord record(m_file);
    record.add("a");
    // A read-only state folder makes the write fail. Write permission is restored afterwards so
    // the temporary folder can be deleted.
    QFile::setPermissions(m_dir->filePath("state"), QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(!record.add("b"));
    QCOMPARE(record.names(), QStringList({"a"}));
    QFile::setPermissions(m_dir->filePath("state"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestInstanceRecord)
#include "tst_instancerecord.moc"
