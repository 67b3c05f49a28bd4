/*
 * Checks that FileFound reports an existing file, even one with a space in its name, and a folder
 * as found. A missing name, an empty string and a path below a file must all read as not found.
 */
#include "platform/FileFound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tamblor::platform::FileFound;

class TestFileFound : public QObject {
    Q_OBJECT
private slots:
    void filesAndFoldersAreFoundAndNothingElseThrows() {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a b.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(FileFound(file.fileName()));
        QVERIFY(FileFound(dir.path()));
        QVERIFY(!FileFound(dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!FileFound(QString()));
        QVERIFY(!FileFound(file.fileName() + QStringLiteral("/below-a-file")));
    }
};

QTEST_GUILESS_MAIN(TestFileFound)
#include "tst_filefound.moc"
