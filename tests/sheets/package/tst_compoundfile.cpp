#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;

namespace {

void putLe(QByteArray& bytes, int at, quint32 value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A 128-byte directory entry: UTF-16 name, its byte length with the terminator, its type.
QByteArray directoryEntry(const QString& name, int type) {
    QByteArray entry(128, '\0');
    for (int i = 0; i < name.size(); ++i)
        putLe(entry, 2 * i, name[i].unicode(), 2);
    putLe(entry, 64, quint32(2 * name.size() + 2), 2);
    entry[66] = char(type);
    return entry;
}

// A compound file with 512-byte sectors: sector 0 holds the allocation table, the directory
// starts at sector 1 and runs through `directorySectors` sectors chained in order (or back onto
// itself when `loop`), four entries per sector.
// With `difatLoop`, the header also names a sector of the allocation table's list (DIFAT) that
// names itself as the next one, and claims 2^32 - 1 such sectors.
QByteArray compoundFile(const QStringList& names, int directorySectors, bool loop = false,
                        bool difatLoop = false) {
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    putLe(header, 0x18, 0x3E, 2);
    putLe(header, 0x1A, 3, 2);
    putLe(header, 0x1C, 0xFFFE, 2);
    putLe(header, 0x1E, 9, 2);
    putLe(header, 0x2C, 1, 4);
    putLe(header, 0x30, 1, 4);
    putLe(header, 0x44, 0xFFFFFFFE, 4);
    putLe(header, 0x4C, 0, 4);
    for (int i = 1; i < 109; ++i)
        putLe(header, 0x4C + 4 * i, 0xFFFFFFFF, 4);
    QByteArray fat(512, '\xFF');
    putLe(fat, 0, 0xFFFFFFFD, 4);
    for (int s = 1; s <= directorySectors; ++s)
        putLe(fat, 4 * s, loop ? 1 : s == directorySectors ? 0xFFFFFFFE : quint32(s + 1), 4);
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5);
    for (const QString& name : names)
        directory += directoryEntry(name, 2);
    directory.resize(512 * directorySectors, '\0');
    if (!difatLoop)
        return header + fat + directory;
    const quint32 difat = quint32(1 + directorySectors);
    putLe(header, 0x44, difat, 4);
    putLe(header, 0x48, 0xFFFFFFFF, 4);
    QByteArray list(512, '\xFF');
    putLe(list, 508, difat, 4);
    return header + fat + directory + list;
}

} // namespace

class CompoundFileTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;

    QString openError(const QByteArray& bytes, const QString& name) {
        QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QStringLiteral("(not written)");
        file.close();
        try {
            m_application->openWorkbook(path);
        } catch (const ModelError& error) {
            return error.description();
        }
        return QStringLiteral("(opened)");
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    void namesWhatTheContainerHolds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString password = QStringLiteral("is protected by a password and cannot be opened "
                                                "by this program.");
        const QString older = QStringLiteral("is an older-format (.xls) workbook, which Tamblor "
                                             "Sheets cannot open. LibreOffice Calc can open it");
        QTest::newRow("a package protected by a password says so")
            << compoundFile({QStringLiteral("EncryptionInfo"), QStringLiteral("EncryptedPackage")},
                            1)
            << password;
        QTest::newRow("a workbook stream is an older-format workbook")
            << compoundFile({QStringLiteral("Workbook"), QStringLiteral("\x05SummaryInformation")},
                            1)
            << older;
        QTest::newRow("the earlier book stream is an older-format workbook too")
            << compoundFile({QStringLiteral("Book")}, 1) << older;
        QTest::newRow("a name in the directory's second sector is found through the chain")
            << compoundFile({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d"), QStringLiteral("EncryptedPackage")},
                            2)
            << password;
        QTest::newRow("another compound document is not a workbook")
            << compoundFile({QStringLiteral("WordDocument")}, 1)
            << QStringLiteral("is not a workbook: it is an older-format Office document");
        QTest::newRow("a directory chained onto itself ends")
            << compoundFile({QStringLiteral("WordDocument")}, 1, true)
            << QStringLiteral("is not a workbook: it is an older-format Office document");
        QTest::newRow("an allocation list that names itself as its next sector ends")
            << compoundFile({QStringLiteral("Workbook")}, 1, false, true) << older;
        QTest::newRow("a header alone is another document")
            << compoundFile({}, 1).left(512)
            << QStringLiteral("is not a workbook: it is an older-format Office document");
    }
    void namesWhatTheContainerHolds() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QString error = openError(bytes, QStringLiteral("Budget.xlsx"));
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("\"Budget.xlsx\"")), qPrintable(error));
        QCOMPARE(m_application->workbookCount(), 0);
    }
};

QTEST_GUILESS_MAIN(CompoundFileTest)
#include "tst_compoundfile.moc"
