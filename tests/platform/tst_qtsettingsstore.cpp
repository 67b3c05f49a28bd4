/*
 * Checks a settings store kept in one INI-style file, which each test gets fresh inside its own
 * temporary folder. Reads fall back to a per-key default or to one the caller passes, without
 * creating the file. They also see what this store, another store or a direct edit of the file
 * last put there. Writing values already held leaves the file alone, while a changed value
 * replaces it. A corrupt file reads as defaults, and a write whose path cannot be made throws
 * SettingsWriteError.
 */
#include "platform/QtSettingsStore.h"
#include "platform/SettingsWriteError.h"
#include "tests/TreeBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor::platform;

class TestQtSettingsStore : public QObject {
    Q_OBJECT
private:
    // Replaced in every init, which destroys the previous folder with its files, so no test sees
    // another's settings.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;

    void writeFile(const QByteArray& content) {
        // Opened write-only, so earlier content is truncated; the file is closed when f goes out
        // of scope, before the store reads it again.
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(QStringLiteral("Harrowick.conf"));
    }

    void readingAMissingKeyGivesTheDefaultAndCreatesNothing() {
        QtSettingsStore store(m_file);
        QCOMPARE(store.read(SettingKey::Extension), QStringLiteral("jpg"));
        QCOMPARE(store.read(SettingKey::Snapshot, QStringLiteral("False")),
                 QStringLiteral("False"));
        QVERIFY(!QFile::exists(m_file));
    }

    void writtenValuesAreSeenByLaterReadsAndKeptInTheProductGroup() {
        QtSettingsStore store(m_file);
        store.write(SettingKey::Text1, QStringLiteral("/home/u/a b,c;%1.xlsx"));
        store.write(SettingKey::Extension, QString());
        // A fresh store on the same file sees the text with its spaces, comma, semicolon and %1
        // unchanged.
        QCOMPARE(QtSettingsStore(m_file).read(SettingKey::Text1),
                 QStringLiteral("/home/u/a b,c;%1.xlsx"));
        // An empty stored text is returned as empty, not replaced by the default.
        QCOMPARE(store.read(SettingKey::Extension), QString());
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("[Tamblor]"));
    }

    void aLaterReadSeesWhatAnotherCopyWrote() {
        QtSettingsStore store(m_file);
        store.write(SettingKey::Extension, QStringLiteral("png"));
        QCOMPARE(store.read(SettingKey::Extension), QStringLiteral("png"));
        // The file is rewritten behind the store's back; the next reads must see this content
        // rather than the earlier "png".
        writeFile("[Tamblor]\nExtension=tiff\nLastFolder=/pictures/2026\n");
        QCOMPARE(store.read(SettingKey::Extension), QStringLiteral("tiff"));
        QCOMPARE(store.read(SettingKey::LastFolder), QStringLiteral("/pictures/2026"));
    }

    void aGroupOfKeysIsWrittenTogether() {
        QtSettingsStore store(m_file);
        store.write({{SettingKey::Option5, QStringLiteral("False")},
                     {SettingKey::Option6, QStringLiteral("True")}});
        QtSettingsStore other(m_file);
        QCOMPARE(other.read(SettingKey::Option5), QStringLiteral("False"));
        QCOMPARE(other.read(SettingKey::Option6), QStringLiteral("True"));
    }

    void writingTheValuesItHoldsLeavesTheFileAlone() {
        QtSettingsStore store(m_file);
        store.write({{SettingKey::Option1, QStringLiteral("True")},
                     {SettingKey::Option2, QStringLiteral("False")}});
        const auto inode = [this] {
            const auto info = TreeBuilder::status(m_file);
            // Yields 0 when status finds no file.
            return info ? info->st_ino : 0;
        };
        const auto before = inode();
        store.write({{SettingKey::Option1, QStringLiteral("True")},
                     {SettingKey::Option2, QStringLiteral("False")}});
        QCOMPARE(inode(), before); // a rewrite would have replaced the file
        store.write(SettingKey::Option2, QStringLiteral("True"));
        // A changed value does replace the file, giving it a new inode.
        QVERIFY(inode() != before);
        QCOMPARE(QtSettingsStore(m_file).read(SettingKey::Option2), QStringLiteral("True"));
    }

    void aCorruptFileReadsAsDefaults() {
        // The explicit length keeps the content past its zero bytes, which a plain C string would
        // cut off.
        writeFile(QByteArray("\x00\xff[[[garbage\n=\n[Tamblor\nOption2=\x01", 30));
        QtSettingsStore store(m_file);
        // Option5 and LastFolder fall back to their defaults, "1" and empty.
        QCOMPARE(store.read(SettingKey::Option5), QStringLiteral("1"));
        QCOMPARE(store.read(SettingKey::LastFolder), QString());
    }

    void aRefusedWriteThrows() {
        // A settings path below a regular file can be written by nobody, root included.
        writeFile("[Tamblor]\nOption1=False\n");
        QtSettingsStore store(m_file + QStringLiteral("/Harrowick.conf"));
        QVERIFY_THROWS_EXCEPTION(SettingsWriteError,
                                 store.write(SettingKey::Option1, QStringLiteral("True")));
        // Reads also go to the unreachable path, not to m_file with its Option1=False, so the
        // default "0" comes back.
        QCOMPARE(store.read(SettingKey::Option1), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestQtSettingsStore)
#include "tst_qtsettingsstore.moc"
