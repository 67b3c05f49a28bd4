/*
 * Writes each row's bytes to a file and checks that isEncryptedPackage is true only for a compound
 * file whose directory holds a stream named EncryptedPackage. The compoundFile helper builds the
 * files. The second field of each entry separates a storage (1) from a stream (2), as the storage
 * row shows.
 */
#include "engine/calc/EncryptedPackage.h"
#include "tests/engine/calc/CompoundFileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor::engine::calc;
using namespace calctest;

class TestEncryptedPackage : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void recognisesOnlyCompoundFilesWithAnEncryptedPackageStream_data();
    void recognisesOnlyCompoundFilesWithAnEncryptedPackageStream();

private:
    QTemporaryDir m_dir;
};

void TestEncryptedPackage::recognisesOnlyCompoundFilesWithAnEncryptedPackageStream_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("encrypted");
    const CompoundEntry dataSpaces{QStringLiteral("\x06") + QStringLiteral("DataSpaces"), 1};
    const CompoundEntry info{QStringLiteral("EncryptionInfo"), 2};
    const CompoundEntry package{QStringLiteral("EncryptedPackage"), 2};
    QTest::newRow("a password-protected package is recognised")
        << compoundFile({dataSpaces, info, package}) << true;
    QTest::newRow("the stream is found in the directory's second sector")
        << compoundFile({{"a", 2}, {"b", 2}, {"c", 2}, {"d", 2}, package}) << true;
    QTest::newRow("an older-format workbook is not protected")
        << compoundFile({{"Workbook", 2}, {QStringLiteral("\x05SummaryInformation"), 2}}) << false;
    QTest::newRow("a storage of that name is no encrypted stream")
        << compoundFile({{"EncryptedPackage", 1}}) << false;
    QTest::newRow("a directory chain that loops ends the search")
        << compoundFile({{"a", 2}, {"b", 2}, {"c", 2}, {"d", 2}, {"e", 2}}, true) << false;
    QTest::newRow("a file cut short before its directory is not recognised")
        << compoundFile({package}).left(700) << false;
    QTest::newRow("a zip package is not a compound file")
        << QByteArray("PK\x03\x04") + QByteArray(2000, '\0') << false;
    QTest::newRow("an empty file is nothing") << QByteArray() << false;
}

void TestEncryptedPackage::recognisesOnlyCompoundFilesWithAnEncryptedPackageStream() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, encrypted);
    // The file is named .xlsx whatever its content, so recognition must come from the bytes alone.
    const QString path = m_dir.filePath(QStringLiteral("book.xlsx"));
    QFile file(path);
    // The same path is reused for every row, so Truncate keeps a longer earlier file's tail from
    // surviving.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QCOMPARE(isEncryptedPackage(path), encrypted);
}

QTEST_GUILESS_MAIN(TestEncryptedPackage)
#include "tst_encryptedpackage.moc"
