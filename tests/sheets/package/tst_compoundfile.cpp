/*
 * Checks how compound files given an .xlsx name are classified. Opening one through
 * SheetsApplication must fail with a NotAWorkbook error that names the file and says whether it is
 * password protected, an older .xls workbook or another kind of document.
 * compoundfile::isEncryptedPackage must answer true only when an EncryptedPackage stream is
 * present. The byte images come from compoundFile and streams, some built with a looping directory
 * or allocation chain and some cut short. init gives each test function a fresh temporary
 * directory and application for openError to write into and open from, while the last test reads
 * the directory directly through compoundfile::entries with an in-memory reader.
 */
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/CompoundFile.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/sheets/package/CompoundFileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace tamblor::sheets;
using tamblor::ErrorKind;

using namespace compoundtest;

// One XlsxStorage is shared by all test functions, while the directory and the application are
// rebuilt for each. init makes m_dir first because the application's ImageStore is given the
// directory's path.
class CompoundFileTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;

    // The refusal's text, prefixed by "workbook: " when it was of the kind NotAWorkbook.
    QString openError(const QByteArray& bytes, const QString& name) {
        QString path = m_dir->filePath(name);
        QFile file(path);
        // A failed or short write returns a marker instead of opening, so the caller's checks fail
        // on text showing the file never reached disk.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QStringLiteral("(not written)");
        file.close();
        try {
            // A workbook that opens gives "(opened)". Only ModelError is caught, so any other
            // exception reaches Qt Test and fails the function.
            m_application->openWorkbook(path);
        } catch (const ModelError& error) {
            // The prefix lets the caller check the error kind with one string test. description()
            // is the part that names the file and what it holds.
            return (error.kind() == ErrorKind::NotAWorkbook ? QStringLiteral("workbook: ")
                                                            : QStringLiteral("other: ")) +
                   error.description();
        }
        return QStringLiteral("(opened)");
    }

private slots:
    // Qt Test calls init before each test function and each data row, so every row starts with an
    // empty directory and an application holding no workbooks. namesWhatTheContainerHolds relies
    // on that when it expects workbookCount() to be 0.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    // Each row pairs a compound-file image with a phrase the refusal must contain. The two shared
    // phrases make the password rows and the older-format rows check the same wording.
    void namesWhatTheContainerHolds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString password = QStringLiteral("is protected by a password and cannot be opened "
                                                "by this program.");
        const QString older = QStringLiteral("is an older-format (.xls) workbook, which Tamblor "
                                             "Sheets cannot open. LibreOffice Calc can open it");
        QTest::newRow("a package protected by a password says so")
            << compoundFile(
                   streams({QStringLiteral("EncryptionInfo"), QStringLiteral("EncryptedPackage")}))
            << password;
        QTest::newRow("a workbook stream is an older-format workbook")
            << compoundFile(
                   streams({QStringLiteral("Workbook"), QStringLiteral("\x05SummaryInformation")}))
            << older;
        QTest::newRow("the earlier book stream is an older-format workbook too")
            << compoundFile(streams({QStringLiteral("Book")})) << older;
        // Counting the root entry first, a, b and c fill the first 512-byte directory sector of
        // four 128-byte entries. EncryptedPackage is then reachable only by following the
        // directory chain to the second sector.
        QTest::newRow("a name in the directory's second sector is found through the chain")
            << compoundFile(streams({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                     QStringLiteral("d"), QStringLiteral("EncryptedPackage")}))
            << password;
        QTest::newRow("another compound document is not a workbook")
            << compoundFile(streams({QStringLiteral("WordDocument")}))
            << QStringLiteral("is not a workbook: it is an older-format Office document");
        // directoryLoop and difatLoop make a chain point back at itself. Opening must still finish
        // and classify the file from what it could read.
        QTest::newRow("a directory chained onto itself ends")
            << compoundFile(streams({QStringLiteral("WordDocument")}), {.directoryLoop = true})
            << QStringLiteral("is not a workbook: it is an older-format Office document");
        QTest::newRow("an allocation list that names itself as its next sector ends")
            << compoundFile(streams({QStringLiteral("Workbook")}), {.difatLoop = true}) << older;
        // Only the 512-byte header is kept, with no directory to read, and the file is still
        // reported as an older-format Office document that is not a workbook.
        QTest::newRow("a header alone is another document")
            << compoundFile({}).left(512)
            << QStringLiteral("is not a workbook: it is an older-format Office document");
    }
    void namesWhatTheContainerHolds() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // The name ends in .xlsx, so the refusal has to come from the content. The four checks
        // need the phrase, the NotAWorkbook prefix, the quoted file name and no workbook left
        // open.
        QString error = openError(bytes, QStringLiteral("Budget.xlsx"));
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY2(error.startsWith(QStringLiteral("workbook: ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("\"Budget.xlsx\"")), qPrintable(error));
        QCOMPARE(m_application->workbookCount(), 0);
    }

    // The second member of each CompoundEntry sets the entry's type. As
    // entriesSayWhetherTheyAreStreamsOrStorages shows, 1 reads back as a storage and 2 as a
    // stream.
    void recognisesOnlyCompoundFilesWithAnEncryptedPackageStream_data() {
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
            << compoundFile({{"Workbook", 2}, {QStringLiteral("\x05SummaryInformation"), 2}})
            << false;
        // Only the name matches here. A storage called EncryptedPackage must not count, so the
        // check has to look at the type as well as the name.
        QTest::newRow("a storage of that name is no encrypted stream")
            << compoundFile({{"EncryptedPackage", 1}}) << false;
        // This row lists no EncryptedPackage, so false also shows that the search stopped instead
        // of reporting a stream it never found.
        QTest::newRow("a directory chain that loops ends the search")
            << compoundFile({{"a", 2}, {"b", 2}, {"c", 2}, {"d", 2}, {"e", 2}},
                            {.directoryLoop = true})
            << false;
        // The looping allocation list still leaves the directory reachable, so the package stream
        // is found and the answer is true.
        QTest::newRow("an allocation list that names itself as its next sector ends")
            << compoundFile({package}, {.difatLoop = true}) << true;
        // 700 bytes keep the 512-byte header and less than one further sector.
        QTest::newRow("a file cut short before its directory is not recognised")
            << compoundFile({package}).left(700) << false;
        // A zip signature followed by zeros is long enough to hold a header, yet it is not a
        // compound file.
        QTest::newRow("a zip package is not a compound file")
            << QByteArray("PK\x03\x04") + QByteArray(2000, '\0') << false;
        QTest::newRow("an empty file is nothing") << QByteArray() << false;
    }
    void recognisesOnlyCompoundFilesWithAnEncryptedPackageStream() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, encrypted);
        // isEncryptedPackage works from the path alone, with no application or ModelError
        // involved.
        const QString path = m_dir->filePath(QStringLiteral("book.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QCOMPARE(compoundfile::isEncryptedPackage(path), encrypted);
    }

    // Each entry says whether it is a stream or a storage; the root is a storage.
    void entriesSayWhetherTheyAreStreamsOrStorages() {
        const QByteArray bytes = compoundFile(
            {{QStringLiteral("\x06") + QStringLiteral("DataSpaces"), 1}, {"EncryptionInfo", 2}});
        // The reader copies at most the bytes left after offset and returns that count, so a read
        // running past the end comes back short.
        ByteReader read = [&bytes](qint64 offset, char* into, qint64 length) {
            const qint64 n = std::min(length, qint64(bytes.size()) - offset);
            std::memcpy(into, bytes.constData() + offset, size_t(n));
            return n;
        };
        // The root entry comes first, followed by the two entries in the order given to
        // compoundFile, three in all.
        const QList<compoundfile::Entry> entries = compoundfile::entries(read, bytes.size());
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].name, QStringLiteral("Root Entry"));
        QCOMPARE(entries[0].type, compoundfile::EntryType::Storage);
        QCOMPARE(entries[1].name, QStringLiteral("\x06") + QStringLiteral("DataSpaces"));
        QCOMPARE(entries[1].type, compoundfile::EntryType::Storage);
        QCOMPARE(entries[2].name, QStringLiteral("EncryptionInfo"));
        QCOMPARE(entries[2].type, compoundfile::EntryType::Stream);
    }
};

QTEST_GUILESS_MAIN(CompoundFileTest)
#include "tst_compoundfile.moc"
