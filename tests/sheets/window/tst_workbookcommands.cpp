// The window's File commands, without the window.
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "sheets/window/ScriptedSheetsDialogs.h"
#include "sheets/window/WorkbookCommands.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor::sheets;
using window::SaveChangesAnswer;

class TestWorkbookCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aNewWorkbookIsSavedAs_data();
    void aNewWorkbookIsSavedAs();
    void aSavedWorkbookIsSavedToItsOwnFileWithoutAsking();
    void aReadOnlyFileIsNotReplacedAndSaveAsIsOffered_data();
    void aReadOnlyFileIsNotReplacedAndSaveAsIsOffered();
    void closing_data();
    void closing();

private:
    // Gives an empty array when the file cannot be opened, so a missing file compares unequal to
    // any written content.
    QByteArray contents(const QString& path);

    // Each member depends on the one declared before it: the commands use the application and the
    // dialogs, and the application uses the storage.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<XlsxStorage> m_storage;
    std::unique_ptr<SheetsApplication> m_application;
    std::unique_ptr<window::ScriptedSheetsDialogs> m_dialogs;
    std::unique_ptr<window::WorkbookCommands> m_commands;
};

// Runs before every test function and every data row, so each starts with a fresh directory, an
// empty application and an empty dialog script.
void TestWorkbookCommands::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_storage = std::make_unique<XlsxStorage>();
    m_application = std::make_unique<SheetsApplication>(*m_storage, std::make_shared<ImageStore>());
    m_dialogs = std::make_unique<window::ScriptedSheetsDialogs>();
    m_commands = std::make_unique<window::WorkbookCommands>(*m_application, *m_dialogs);
}

// Released in reverse order of creation, so nothing outlives the objects it refers to.
void TestWorkbookCommands::cleanup() {
    m_commands.reset();
    m_dialogs.reset();
    m_application.reset();
    m_storage.reset();
    m_dir.reset();
}

QByteArray TestWorkbookCommands::contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestWorkbookCommands::aNewWorkbookIsSavedAs_data() {
    // An empty answer queues no file name, and that empty queue stands for the cancelled dialog.
    QTest::addColumn<QString>("answer");       // the file name given, empty: cancelled
    QTest::addColumn<bool>("existing");        // a file is there already
    QTest::addColumn<int>("replace");          // -1: not asked, 0: No, 1: Yes
    QTest::addColumn<QString>("expectedFile"); // where the workbook went, empty: nowhere
    // With no name, nothing is written, save returns false and the workbook keeps no path.
    QTest::newRow("a cancelled dialog saves nothing") << "" << false << -1 << "";
    // Only "report" is given; the saved file and the workbook's name must both become report.xlsx.
    QTest::newRow("a name without extension gets .xlsx")
        << "report" << false << -1 << "report.xlsx";
    // The file exists and the replace question is answered No: save fails and the old bytes "keep
    // me" stay.
    QTest::newRow("an existing file is kept when the user says No")
        << "old.xlsx" << true << 0 << "";
    QTest::newRow("an existing file is replaced when the user says Yes")
        << "old.xlsx" << true << 1 << "old.xlsx";
}

void TestWorkbookCommands::aNewWorkbookIsSavedAs() {
    QFETCH(QString, answer);
    QFETCH(bool, existing);
    QFETCH(int, replace);
    QFETCH(QString, expectedFile);
    // The path is needed even when no file is created, to check the old content survives a No.
    const QString old = m_dir->filePath(QStringLiteral("old.xlsx"));
    if (existing) {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    if (!answer.isEmpty())
        m_dialogs->queueFileName(m_dir->filePath(answer));
    // The replace answer is queued only for rows where the command is expected to ask; -1 leaves
    // the script empty.
    if (replace >= 0)
        m_dialogs->queueReplace(replace == 1);
    auto book = m_application->addWorkbook();
    const bool saved = m_commands->save(*book);

    QCOMPARE(saved, !expectedFile.isEmpty());
    // A new workbook has no file yet, so the first dialog is always the file-name question; a
    // second entry appears only when replacing was asked.
    QVERIFY(m_dialogs->log().front().startsWith(QStringLiteral("saveFileName:")));
    QCOMPARE(m_dialogs->log().size(), replace >= 0 ? 2 : 1);
    if (existing && replace == 0)
        QCOMPARE(contents(old), QByteArray("keep me"));
    if (saved) {
        const QString path = m_dir->filePath(expectedFile);
        // After saving, the workbook's path and name follow the file chosen, e.g. name old.xlsx
        // for the Yes row.
        QCOMPARE(book->filePath(), path);
        QCOMPARE(book->name(), expectedFile);
        // An .xlsx is a zip archive, and zip files begin with the bytes "PK".
        QVERIFY(contents(path).startsWith("PK"));
        QVERIFY(!book->isModified());
    } else {
        QVERIFY(book->filePath().isEmpty());
    }
}

// A workbook that already has a file is saved straight to it: no dialog is logged and the modified
// flag clears.
void TestWorkbookCommands::aSavedWorkbookIsSavedToItsOwnFileWithoutAsking() {
    auto book = m_application->addWorkbook();
    const QString path = m_dir->filePath(QStringLiteral("own.xlsx"));
    book->saveAs(path);
    book->addSheet();
    QVERIFY(book->isModified());
    QVERIFY(m_commands->save(*book));
    QVERIFY(m_dialogs->log().isEmpty());
    QVERIFY(!book->isModified());
    // A second application with its own storage reads the file from disk, so the count of two
    // sheets proves the save reached the file.
    XlsxStorage storage;
    SheetsApplication reader(storage, std::make_shared<ImageStore>());
    QCOMPARE(reader.openWorkbook(path)->sheetCount(), 2);
}

void TestWorkbookCommands::aReadOnlyFileIsNotReplacedAndSaveAsIsOffered_data() {
    QTest::addColumn<QString>("elsewhere"); // the Save As answer, empty: cancelled
    QTest::newRow("the user cancels Save As and nothing is written") << "";
    QTest::newRow("the user saves under another name") << "copy.xlsx";
}

// With the file made read-only, save must report an error that mentions read-only, then offer Save
// As; the locked file is never changed.
void TestWorkbookCommands::aReadOnlyFileIsNotReplacedAndSaveAsIsOffered() {
    QFETCH(QString, elsewhere);
    auto book = m_application->addWorkbook();
    const QString path = m_dir->filePath(QStringLiteral("locked.xlsx"));
    book->saveAs(path);
    const QByteArray before = contents(path);
    // Only read permissions remain, so writing the file fails.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    book->addSheet();
    if (!elsewhere.isEmpty())
        m_dialogs->queueFileName(m_dir->filePath(elsewhere));

    // Save succeeds only when the user names another file in Save As.
    QCOMPARE(m_commands->save(*book), !elsewhere.isEmpty());

    QCOMPARE(contents(path), before);
    QCOMPARE(m_dialogs->log().size(), 2);
    QVERIFY2(m_dialogs->log().at(0).startsWith(QStringLiteral("showError:")) &&
                 m_dialogs->log().at(0).contains(QStringLiteral("read-only")),
             qPrintable(m_dialogs->log().at(0)));
    // Save As suggests the workbook's current path.
    QCOMPARE(m_dialogs->log().at(1), QStringLiteral("saveFileName:") + path);
    // On cancel the workbook keeps its old path and unsaved changes; on success it moves to the
    // new file and is no longer modified.
    if (elsewhere.isEmpty()) {
        QCOMPARE(book->filePath(), path);
        QVERIFY(book->isModified());
    } else {
        QCOMPARE(book->filePath(), m_dir->filePath(elsewhere));
        QVERIFY(contents(m_dir->filePath(elsewhere)).startsWith("PK"));
        QVERIFY(!book->isModified());
    }
}

void TestWorkbookCommands::closing_data() {
    QTest::addColumn<bool>("modified");
    // The answer column holds SaveChangesAnswer values as ints so -1 can mean the question is
    // never asked.
    QTest::addColumn<int>("answer"); // SaveChangesAnswer, -1: not asked
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("savedToFile");
    QTest::newRow("an unchanged workbook closes without a question")
        << false << -1 << true << false;
    QTest::newRow("Discard closes without saving")
        << true << int(SaveChangesAnswer::Discard) << true << false;
    QTest::newRow("Cancel keeps the window open")
        << true << int(SaveChangesAnswer::Cancel) << false << false;
    QTest::newRow("Save saves, then closes")
        << true << int(SaveChangesAnswer::Save) << true << true;
}

// The workbook is first saved so it has a file; adding a sheet makes it modified, and confirmClose
// then asks only for modified workbooks.
void TestWorkbookCommands::closing() {
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, savedToFile);
    m_application->setDisplayAlerts(false); // the user is asked all the same
    auto book = m_application->addWorkbook();
    const QString path = m_dir->filePath(QStringLiteral("book.xlsx"));
    book->saveAs(path);
    const QByteArray before = contents(path);
    if (modified)
        book->addSheet();
    if (answer >= 0)
        m_dialogs->queueSaveChanges(SaveChangesAnswer(answer));
    // confirmClose returns whether the close may go ahead: false only when the user cancels.
    QCOMPARE(m_commands->confirmClose(), closes);
    // When asked, the question names the workbook by its file name.
    QCOMPARE(m_dialogs->log(),
             answer >= 0 ? QStringList{QStringLiteral("askSaveChanges:book.xlsx")} : QStringList{});
    // The file's bytes change only when Save was chosen; Discard and Cancel leave it as it was.
    QCOMPARE(contents(path) != before, savedToFile);
}

QTEST_MAIN(TestWorkbookCommands)
#include "tst_workbookcommands.moc"
