/*
 * Tests addImageFiles. It shows a multi-select open-files dialog filtered to picture types and
 * appends the picked paths to a PictureListModel. It remembers the folder of the last added files
 * in the settings store. A selection too long for the dialog's character buffer is refused with
 * one box. Each test starts from a list holding /old/x.jpg, and a dialog with nothing queued comes
 * back cancelled.
 */
#include "picturelist/AddImageFiles.h"
#include "picturelist/PictureListModel.h"

#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QTest>

using namespace tamblor::picturelist;
using tamblor::platform::MemorySettingsStore;
using tamblor::platform::ScriptedDialogService;
using tamblor::platform::ScriptedMessageBoxService;
using tamblor::platform::SettingKey;

class TestAddImageFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void dialogShowsTitleAndPictureFilter();
    void pickedFilesAreAppended_data();
    void pickedFilesAreAppended();
    void selectionBeyondTheBufferAddsNothing_data();
    void selectionBeyondTheBufferAddsNothing();
    void theDialogOpensInTheFolderOfTheFilesAddedLast_data();
    void theDialogOpensInTheFolderOfTheFilesAddedLast();

private:
    std::unique_ptr<PictureListModel> m_list;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<ScriptedMessageBoxService> m_boxes;
    std::unique_ptr<MemorySettingsStore> m_settings;
};

void TestAddImageFiles::init() {
    m_list = std::make_unique<PictureListModel>();
    // The existing entry shows that picks are appended after it and lets a duplicate be added.
    m_list->append(QStringLiteral("/old/x.jpg"));
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_boxes = std::make_unique<ScriptedMessageBoxService>();
    m_boxes->setApplicationTitle(QStringLiteral("Title"));
    m_settings = std::make_unique<MemorySettingsStore>();
}

void TestAddImageFiles::dialogShowsTitleAndPictureFilter() {
    addImageFiles(*m_list, *m_dialogs, *m_settings, *m_boxes);
    QCOMPARE(m_dialogs->calls().size(), 1);
    const auto& call = m_dialogs->calls().first();
    QCOMPARE(call.kind, QStringLiteral("openFiles"));
    QCOMPARE(call.title, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
    QCOMPARE(call.text, QStringLiteral("All Pictures (*.emf *.wmf *.jpg *.jpeg *.jfif *.jpe *.png "
                                       "*.bmp *.dib *.rle *.bmz *.gif *.gfa *.emz *.wmz *.pcz "
                                       "*.tif *.tiff *.cgm *.eps *.pct *.pict *.wpg *.heic *.heif "
                                       "*.avif *.webp *.svg)"));
    QVERIFY(call.multiSelect);
    // Cancelled: nothing added, nothing shown.
    QCOMPARE(m_list->count(), 1);
    QVERIFY(m_boxes->boxes().isEmpty());
}

void TestAddImageFiles::pickedFilesAreAppended_data() {
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QStringList>("added");
    // Only several picks are expected to lose doubled slashes, while a single pick keeps them.
    QTest::newRow("one file is added exactly as the dialog gave it")
        << QStringList{"/a//b/one.jpg"} << QStringList{"/a//b/one.jpg"};
    QTest::newRow("several files are added in the dialog's order")
        << QStringList{"/pics/b.png", "/pics/a.jpg"} << QStringList{"/pics/b.png", "/pics/a.jpg"};
    // Several root files must not come out with a doubled leading slash.
    QTest::newRow("several files in the root get a single slash")
        << QStringList{"/r.jpg", "/s.jpg"} << QStringList{"/r.jpg", "/s.jpg"};
    QTest::newRow("doubled slashes in a joined folder are collapsed")
        << QStringList{"//srv//share/a.jpg", "//srv//share/b.jpg"}
        << QStringList{"/srv/share/a.jpg", "/srv/share/b.jpg"};
    // Duplicates are not filtered, so /old/x.jpg ends up in the list twice.
    QTest::newRow("a file already in the list is added again")
        << QStringList{"/old/x.jpg"} << QStringList{"/old/x.jpg"};
}

void TestAddImageFiles::pickedFilesAreAppended() {
    QFETCH(QStringList, picked);
    QFETCH(QStringList, added);
    m_dialogs->queueFiles(picked);
    addImageFiles(*m_list, *m_dialogs, *m_settings, *m_boxes);
    QCOMPARE(m_list->texts(), QStringList{"/old/x.jpg"} + added);
    QVERIFY(m_boxes->boxes().isEmpty());
}

void TestAddImageFiles::selectionBeyondTheBufferAddsNothing_data() {
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a selection that fills the buffer exactly is added") << 0 << false;
    QTest::newRow("one character more is refused with the too-many box") << 1 << true;
}

void TestAddImageFiles::selectionBeyondTheBufferAddsNothing() {
    QFETCH(int, extra);
    QFETCH(bool, refused);
    // Folder "/f" and NUL (3), 100 names of 297 characters and NUL (29800), a final NUL (1):
    // 29804; the last name takes up the rest.
    QStringList picked;
    for (int i = 0; i < 100; ++i)
        picked.append(QStringLiteral("/f/%1").arg(i, 297, 10, QLatin1Char('0')));
    // Trace for extra = 0: 29804 plus rest characters and the last name's NUL gives 29804 +
    // (kBufferCharacters − 29805) + 1 = kBufferCharacters, which the next line checks. extra = 1
    // makes it one character too long.
    const int rest = AddFilesDialog::kBufferCharacters - 29804 - 1 + extra;
    picked.append(QStringLiteral("/f/") + QString(rest, QLatin1Char('n')));
    QCOMPARE(selectionBufferLength(picked), AddFilesDialog::kBufferCharacters + extra);
    m_dialogs->queueFiles(picked);
    addImageFiles(*m_list, *m_dialogs, *m_settings, *m_boxes);
    if (!refused) {
        // Accepted: the old entry, 100 numbered names and the long one give 102.
        QCOMPARE(m_list->count(), 102);
        QVERIFY(m_boxes->boxes().isEmpty());
        return;
    }
    // Refused: only the old entry remains, so no part of the selection is added.
    QCOMPARE(m_list->count(), 1);
    QCOMPARE(m_boxes->boxes().size(), 1);
    const auto& box = m_boxes->boxes().first();
    QCOMPARE(box.text, QStringLiteral("You've selected too many files to add.\r\rPlease try adding "
                                      "via the \"Add All\" button."));
    QCOMPARE(box.caption, QStringLiteral("Title"));
    // The box has no icon and only an OK button, and its caption is the title set in init.
    QCOMPARE(box.icon, tamblor::platform::MessageIcon::None);
    QCOMPARE(box.kind, ScriptedMessageBoxService::Kind::Ok);
}

// Defines main without a GUI application. Every slot is declared in the class, so defining some of
// them below still works.
QTEST_GUILESS_MAIN(TestAddImageFiles)
void TestAddImageFiles::theDialogOpensInTheFolderOfTheFilesAddedLast_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QString>("next");
    // With no folder stored, the first dialog gets a null start folder, and the second must open
    // where the added file was.
    QTest::newRow("a first dialog opens where Qt chooses, the next where the file was")
        << QString() << QStringList{"/pics/2026/a.jpg"} << "/pics/2026";
    QTest::newRow("a stored folder opens the dialog and several files store theirs")
        << "/earlier" << QStringList{"/later/a.jpg", "/later/b.jpg"} << "/later";
    // A root file stores / rather than an empty folder.
    QTest::newRow("files in the root store the root") << "/earlier" << QStringList{"/r.jpg"} << "/";
    QTest::newRow("a cancelled dialog keeps the stored folder")
        << "/earlier" << QStringList() << "/earlier";
}

void TestAddImageFiles::theDialogOpensInTheFolderOfTheFilesAddedLast() {
    QFETCH(QString, stored);
    QFETCH(QStringList, picked);
    QFETCH(QString, next);
    // A null value leaves the key unset instead of storing an empty string.
    if (!stored.isNull())
        m_settings->set(SettingKey::ImageFolder, stored);
    m_dialogs->queueFiles(picked);
    addImageFiles(*m_list, *m_dialogs, *m_settings, *m_boxes);
    // The second call has nothing queued, so it is cancelled and must leave the stored folder as
    // the first call left it.
    addImageFiles(*m_list, *m_dialogs, *m_settings, *m_boxes);
    QCOMPARE(m_dialogs->calls().size(), 2);
    QCOMPARE(m_dialogs->calls().at(0).startFolder, stored);
    QCOMPARE(m_dialogs->calls().at(1).startFolder, next);
    QCOMPARE(m_settings->read(SettingKey::ImageFolder), next);
    QVERIFY(m_boxes->boxes().isEmpty());
}

#include "tst_addimagefiles.moc"
