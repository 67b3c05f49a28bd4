/*
 * Tests addAllImageFilesInFolder. It asks for a file extension and saves it, then asks for a
 * folder starting at the last one used and saves that too. It then walks the folder and appends
 * matching files to a PictureListModel. Scripted dialog and message-box services and an in-memory
 * settings store replay queued answers and log their calls. A temporary tree built in init holds
 * files the walk must find or leave out. The yield callback records the window pointer at each
 * turn, and a StopRequest can end the walk early.
 */
#include "app/PointerState.h"
#include "picturelist/AddAllImageFilesInFolder.h"
#include "picturelist/PictureListModel.h"

#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/StopRequest.h"

#include "tests/TreeBuilder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tamblor::picturelist;
using tamblor::app::PointerState;
using namespace tamblor::platform;

class TestAddAllImageFilesInFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void askedExtensionIsSavedAndFolderDialogOpensAtLastFolder();
    void emptyOrCancelledExtensionChangesNothing_data();
    void emptyOrCancelledExtensionChangesNothing();
    void cancelledFolderKeepsLastFolderButSavesExtension();
    void addsMatchingFilesLevelByLevelWhileBusy_data();
    void addsMatchingFilesLevelByLevelWhileBusy();
    void scanningTwiceAddsEverythingTwice();
    void refusedSettingsWriteIsReportedAndTheScanGoesOn();
    void aStopInTheWalkKeepsTheFilesOfTheFoldersRead_data();
    void aStopInTheWalkKeepsTheFilesOfTheFoldersRead();

private:
    void run(const QStringList& systemFolders = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TreeBuilder> m_tree;
    std::unique_ptr<PictureListModel> m_list;
    // Held by value, so init resets it itself, because QTest reuses one test object and runs init
    // before each function.
    PointerState m_pointer;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<MemorySettingsStore> m_settings;
    std::unique_ptr<ScriptedMessageBoxService> m_boxes;
    // Pointer shapes recorded at each yield of the walk, and empty when no walk ran.
    QList<MousePointer> m_pointerDuringYields;
};

void TestAddAllImageFilesInFolder::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_tree = std::make_unique<TreeBuilder>(m_dir->path());
    // Found files sit at the top, first and second levels, one with an upper-case extension. Names
    // starting with ~ or a dot are never expected in the list, and the .txt file is found only by
    // *.
    for (const char* f : {"top.jpg", "top.png", "~skip.jpg", ".hidden.jpg", "b/in-b.JPG",
                          "a/in-a.jpg", "a/deeper/in-deeper.jpg", "a/x.txt"})
        m_tree->file(QString::fromLatin1(f));
    m_list = std::make_unique<PictureListModel>();
    m_pointer = PointerState();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_settings = std::make_unique<MemorySettingsStore>();
    m_boxes = std::make_unique<ScriptedMessageBoxService>();
    // This title is expected after the | at the end of the input dialog's title.
    m_boxes->setApplicationTitle(QStringLiteral("App Title"));
    m_pointerDuringYields.clear();
}

void TestAddAllImageFilesInFolder::run(const QStringList& systemFolders) {
    addAllImageFilesInFolder(
        *m_list, m_pointer, *m_dialogs, *m_settings, *m_boxes,
        [this] { m_pointerDuringYields.append(m_pointer.windowPointer()); }, systemFolders);
}

void TestAddAllImageFilesInFolder::askedExtensionIsSavedAndFolderDialogOpensAtLastFolder() {
    m_settings->set(SettingKey::Extension, QStringLiteral("png"));
    m_settings->set(SettingKey::LastFolder, QStringLiteral("/last/one"));
    m_dialogs->queueInput(QStringLiteral("gif"));
    run();
    // There are two calls, the extension input and the folder chooser, and with no folder queued
    // the chooser comes back cancelled.
    QCOMPARE(m_dialogs->calls().size(), 2);
    const auto& input = m_dialogs->calls().at(0);
    QCOMPARE(input.kind, QStringLiteral("inputText"));
    QCOMPARE(input.title, QStringLiteral("Enter file extension to load:\r\r(* for all files, txt "
                                         "for all txt files, doc for all doc files, etc.)|App "
                                         "Title"));
    // The input is prefilled with the stored extension, and the chooser opens at the stored last
    // folder.
    QCOMPARE(input.text, QStringLiteral("png"));
    const auto& folder = m_dialogs->calls().at(1);
    QCOMPARE(folder.kind, QStringLiteral("chooseFolder"));
    QCOMPARE(folder.title, QStringLiteral("Please select folder:"));
    QCOMPARE(folder.text, QStringLiteral("/last/one"));
    // The extension was saved before the folder dialog, which was cancelled.
    QCOMPARE(m_settings->writes(),
             (QList<QPair<SettingKey, QString>>{{SettingKey::Extension, QStringLiteral("gif")}}));
}

void TestAddAllImageFilesInFolder::emptyOrCancelledExtensionChangesNothing_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("a cancelled box changes nothing") << std::optional<QString>();
    // A null optional is a cancelled box, while an empty string is an accepted but emptied one,
    // and both must stop before the folder dialog.
    QTest::newRow("an emptied box changes nothing") << std::optional<QString>(QString());
}

void TestAddAllImageFilesInFolder::emptyOrCancelledExtensionChangesNothing() {
    QFETCH(std::optional<QString>, answer);
    m_dialogs->queueInput(answer);
    run();
    QCOMPARE(m_dialogs->calls().size(), 1);
    // With nothing stored, the input box is prefilled with jpg.
    QCOMPARE(m_dialogs->calls().first().text, QStringLiteral("jpg"));
    QVERIFY(m_settings->writes().isEmpty());
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_pointer.windowPointer(), MousePointer::Default);
}

void TestAddAllImageFilesInFolder::cancelledFolderKeepsLastFolderButSavesExtension() {
    m_settings->set(SettingKey::LastFolder, QStringLiteral("/kept"));
    m_dialogs->queueInput(QStringLiteral("jpg"));
    run();
    QCOMPARE(m_settings->read(SettingKey::LastFolder), QStringLiteral("/kept"));
    QCOMPARE(m_settings->read(SettingKey::Extension), QStringLiteral("jpg"));
    QCOMPARE(m_list->count(), 0);
    // No yield ran, so no walk started after the chooser was cancelled.
    QVERIFY(m_pointerDuringYields.isEmpty());
}

void TestAddAllImageFilesInFolder::addsMatchingFilesLevelByLevelWhileBusy_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("relatives");
    QTest::addColumn<QStringList>("system");
    // The chosen folder's own files come first, then a and b, then a/deeper, so the walk goes
    // level by level. in-b.JPG shows the extension is matched regardless of case.
    QTest::newRow("an extension adds its files, the folder's own first")
        << "jpg" << QStringList{"top.jpg", "a/in-a.jpg", "b/in-b.JPG", "a/deeper/in-deeper.jpg"}
        << QStringList();
    QTest::newRow("a star adds every file but the left-out ones")
        << "*" << QStringList{"top.jpg", "top.png",    "a/in-a.jpg",
                              "a/x.txt", "b/in-b.JPG", "a/deeper/in-deeper.jpg"}
        << QStringList();
    // The answer is matched as an extension, so a leading dot matches nothing, and no box is shown
    // for that.
    QTest::newRow("a leading dot finds nothing and shows nothing")
        << ".jpg" << QStringList() << QStringList();
    // Leaving out a also drops a/deeper.
    QTest::newRow("the desktop's system folders are left out with all below them")
        << "jpg" << QStringList{"top.jpg", "b/in-b.JPG"} << QStringList{"a"};
}

void TestAddAllImageFilesInFolder::addsMatchingFilesLevelByLevelWhileBusy() {
    QFETCH(QString, answer);
    QFETCH(QStringList, relatives);
    QFETCH(QStringList, system);
    QStringList systemPaths;
    for (const QString& s : system)
        systemPaths.append(m_tree->path(s));
    // The entry already in the list checks that found files are appended after it.
    m_list->append(QStringLiteral("/existing"));
    m_dialogs->queueInput(answer);
    m_dialogs->queueFolder(m_tree->root());
    run(systemPaths);
    QStringList expected{QStringLiteral("/existing")};
    for (const QString& r : relatives)
        expected.append(m_tree->path(r));
    QCOMPARE(m_list->texts(), expected);
    // The folder is saved as the chooser returned it, and the extension as typed, * and .jpg
    // included.
    QCOMPARE(m_settings->read(SettingKey::LastFolder), m_tree->root());
    QCOMPARE(m_settings->read(SettingKey::Extension), answer);
    QVERIFY(!m_pointerDuringYields.isEmpty());
    QVERIFY(std::all_of(m_pointerDuringYields.begin(), m_pointerDuringYields.end(),
                        [](MousePointer p) { return p == MousePointer::Hourglass; }));
    QCOMPARE(m_pointer.windowPointer(), MousePointer::Default);
    QVERIFY(m_boxes->boxes().isEmpty());
}

void TestAddAllImageFilesInFolder::scanningTwiceAddsEverythingTwice() {
    for (int i = 0; i < 2; ++i) {
        m_dialogs->queueInput(QStringLiteral("png"));
        // The chooser returns a trailing slash, yet the added path must equal TreeBuilder's path
        // with no doubled slash. The file found twice is kept twice.
        m_dialogs->queueFolder(m_tree->root() + QLatin1Char('/'));
        run();
    }
    const QString png = m_tree->path(QStringLiteral("top.png"));
    QCOMPARE(m_list->texts(), (QStringList{png, png}));
}

void TestAddAllImageFilesInFolder::refusedSettingsWriteIsReportedAndTheScanGoesOn() {
    m_settings->refuseWrites(true);
    m_dialogs->queueInput(QStringLiteral("png"));
    m_dialogs->queueFolder(m_tree->root());
    run();
    QCOMPARE(m_list->texts(), QStringList{m_tree->path(QStringLiteral("top.png"))});
    const QStringList texts = m_boxes->texts();
    // There are two boxes, one per refused write, and the scan still adds top.png.
    QCOMPARE(texts.size(), 2);
    const QString where = QStringLiteral(
        "The settings store refused the write.\r\nin Tamblor2021/08/31.Form1.PushButton4_Click at "
        "line %1\r\r");
    // The two messages share this prefix and differ only in the number filled in by arg.
    QVERIFY2(texts.at(0).startsWith(where.arg(104)), qPrintable(texts.at(0)));
    QVERIFY2(texts.at(1).startsWith(where.arg(108)), qPrintable(texts.at(1)));
    QCOMPARE(m_boxes->boxes().first().caption, QStringLiteral("Application Error"));
    QCOMPARE(m_pointer.windowPointer(), MousePointer::Default);
}

QTEST_GUILESS_MAIN(TestAddAllImageFilesInFolder)
void TestAddAllImageFilesInFolder::aStopInTheWalkKeepsTheFilesOfTheFoldersRead_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("relatives");
    QTest::newRow("a stop at the first turn keeps the chosen folder's own files")
        << "jpg" << QStringList{"top.jpg"};
    QTest::newRow("with a star, all of the chosen folder's own files")
        << "*" << QStringList{"top.jpg", "top.png"};
}

void TestAddAllImageFilesInFolder::aStopInTheWalkKeepsTheFilesOfTheFoldersRead() {
    QFETCH(QString, answer);
    QFETCH(QStringList, relatives);
    // Enough subfolders that the walk would go on for many turns.
    for (int k = 0; k < 50; ++k)
        m_tree->file(QStringLiteral("many/f%1/p.jpg").arg(k));
    m_list->append(QStringLiteral("/existing"));
    m_dialogs->queueInput(answer);
    m_dialogs->queueFolder(m_tree->root());
    // Requesting the stop at the first yield must still keep the chosen folder's own files, while
    // no subfolder, many/ included, is entered.
    StopRequest stop;
    int turns = 0;
    // The scan's first turn comes before it lists the chosen folder.
    addAllImageFilesInFolder(
        *m_list, m_pointer, *m_dialogs, *m_settings, *m_boxes,
        [&] {
            ++turns;
            stop.request();
        },
        {}, &stop);
    QStringList expected{QStringLiteral("/existing")};
    for (const QString& r : relatives)
        expected.append(m_tree->path(r));
    QCOMPARE(m_list->texts(), expected);
    QCOMPARE(m_pointer.windowPointer(), MousePointer::Default);
    QVERIFY(m_boxes->boxes().isEmpty());
    // At least one yield must have run, or the stop was never requested.
    QVERIFY(turns >= 1);
}

#include "tst_addallimagefilesinfolder.moc"
