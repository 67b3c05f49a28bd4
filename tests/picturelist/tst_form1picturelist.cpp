/*
 * Drives the main window's picture-list buttons, drops and pointer tracking through widget events,
 * with every outside service replaced by a scripted or in-memory one. For each test, init builds a
 * small tree of files, a fresh dialog script and settings store, and a new Form1 that it shows. A
 * test queues dialog answers, clicks a button and then inspects the list model, the pointer state,
 * the settings and the recorded message boxes. None of these handlers reaches a spreadsheet, so
 * the spreadsheet provider given to the form is an unavailable one.
 */
#include "app/CaptionProgressBar.h"
#include "app/Form1.h"
#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/provider/UnavailableProvider.h"
#include "picturelist/PictureListView.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/ScriptedRandomSource.h"

#include "tests/TreeBuilder.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace tamblor;
using picturelist::MousePointer;

namespace {} // namespace

// The picture list's handlers as the main window wires them.
class TestForm1PictureList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void addAllInFolderFillsTheListWhileTheWindowIsBusy();
    void addImageFilesAppendsThePickedFiles();
    void moveAndClearButtonsWorkOnTheSelectedItem();
    void droppedFilesAreAppended();
    void pointerFollowsTheControlsUnderIt();

private:
    // Sends a mouse move with no buttons held, three pixels into the widget, straight to that
    // widget.
    static void moveOver(QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TreeBuilder> m_tree;
    platform::ScriptedMessageBoxService m_boxes;
    std::unique_ptr<platform::ScriptedDialogService> m_dialogs;
    platform::ScriptedDesktopService m_desktop;
    platform::ScriptedRandomSource m_random;
    std::unique_ptr<platform::MemorySettingsStore> m_settings;
    // The list's handlers never reach a spreadsheet application.
    engine::UnavailableProvider m_spreadsheets{QStringLiteral("not used")};
    // Declared last, so it is destroyed before the services handed to it when the test object goes
    // away.
    std::unique_ptr<app::Form1> m_form;
};

void TestForm1PictureList::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_tree = std::make_unique<TreeBuilder>(m_dir->path());
    // Two JPEGs, one of them in a subfolder, and a PNG, so the results show both the extension
    // filter and subfolder scanning.
    for (const char* f : {"p/a.jpg", "p/b.png", "p/sub/c.jpg"})
        m_tree->file(QString::fromLatin1(f));
    m_boxes.clear();
    m_dialogs = std::make_unique<platform::ScriptedDialogService>();
    m_settings = std::make_unique<platform::MemorySettingsStore>();
    // The previous test's window is destroyed before the new one is built.
    m_form.reset();
    m_form = std::make_unique<app::Form1>(app::Form1Services{m_boxes, *m_dialogs, m_desktop,
                                                             m_random, *m_settings, m_dir->path(),
                                                             m_spreadsheets, [] {}});
    m_form->show();
    // Clicks and moves need the window to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1PictureList::addAllInFolderFillsTheListWhileTheWindowIsBusy() {
    // Scripts the two answers the button asks for: the extension text and the folder to scan.
    m_dialogs->queueInput(QStringLiteral("jpg"));
    m_dialogs->queueFolder(m_tree->path(QStringLiteral("p")));
    // Runs inside the scan's first turn of the event loop.
    bool busyDuringScan = false;
    Qt::CursorShape cursorDuringScan = Qt::ArrowCursor;
    // If the timer only fired after the click returned, the captured values would still be false
    // and the arrow. The checks below therefore show that the scan ran the event loop while the
    // window was busy.
    QTimer::singleShot(0, this, [&] {
        busyDuringScan = m_form->pointer().busy();
        cursorDuringScan = m_form->cursor().shape();
    });
    QTest::mouseClick(m_form->PushButton4, Qt::LeftButton);
    QVERIFY(busyDuringScan);
    QCOMPARE(cursorDuringScan, Qt::WaitCursor);
    // b.png is left out by the jpg filter while sub/c.jpg is found, so the scan descends into
    // subfolders.
    QCOMPARE(m_form->ListView1->list().texts(),
             (QStringList{m_tree->path(QStringLiteral("p/a.jpg")),
                          m_tree->path(QStringLiteral("p/sub/c.jpg"))}));
    QCOMPARE(m_form->pointer().windowPointer(), MousePointer::Default);
    // The chosen folder is stored as the last folder.
    QCOMPARE(m_settings->read(platform::SettingKey::LastFolder), m_tree->path("p"));
    QVERIFY(m_boxes.boxes().isEmpty());
}

void TestForm1PictureList::addImageFilesAppendsThePickedFiles() {
    m_dialogs->queueFiles({QStringLiteral("/x/1.jpg"), QStringLiteral("/x/2.jpg")});
    QTest::mouseClick(m_form->PushButton1, Qt::LeftButton);
    // Picked files are appended in the order the dialog returned them.
    QCOMPARE(m_form->ListView1->list().texts(), (QStringList{"/x/1.jpg", "/x/2.jpg"}));
}

void TestForm1PictureList::moveAndClearButtonsWorkOnTheSelectedItem() {
    picturelist::PictureListView& view = *m_form->ListView1;
    view.list().append(QStringList{"A", "B", "C"});
    // Indexes are 1-based, so B is selected.
    view.select(2);
    // Move Up gives B A C with B selected at 1. The two Move Down clicks then carry B to 2 (A B C)
    // and on to 3 (A C B).
    QTest::mouseClick(m_form->PushButton5, Qt::LeftButton);
    QCOMPARE(view.list().texts(), (QStringList{"B", "A", "C"}));
    QTest::mouseClick(m_form->PushButton6, Qt::LeftButton);
    QTest::mouseClick(m_form->PushButton6, Qt::LeftButton);
    QCOMPARE(view.list().texts(), (QStringList{"A", "C", "B"}));
    QCOMPARE(view.selectedIndex(), 3);
    m_form->ProgressBar1->setValue(40);
    m_form->ProgressBar1->setCaption(QStringLiteral("Processing: x.jpg"));
    m_form->Option1->setChecked(true);
    // Counts settings writes so the test can show that clearing stores nothing.
    const auto writesBefore = m_settings->writes().size();
    QTest::mouseClick(m_form->PushButton8, Qt::LeftButton);
    QCOMPARE(view.list().count(), 0);
    // Clearing touches nothing but the list.
    QCOMPARE(m_form->ProgressBar1->value(), 40);
    QCOMPARE(m_form->ProgressBar1->caption(), QStringLiteral("Processing: x.jpg"));
    QVERIFY(m_form->Option1->isChecked());
    QCOMPARE(m_settings->writes().size(), writesBefore);
}

void TestForm1PictureList::droppedFilesAreAppended() {
    QMimeData data;
    // A folder and a path that does not exist. The folder is replaced by the file inside it, while
    // the other path is kept as given although it is neither present nor a picture.
    data.setUrls({QUrl::fromLocalFile(m_tree->path(QStringLiteral("p/sub"))),
                  QUrl::fromLocalFile(QStringLiteral("/elsewhere/z.txt"))});
    QWidget* target = m_form->ListView1->viewport();
    const QPoint at(10, 10);
    // The enter event goes first so the viewport has accepted the drag when the drop arrives.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // QTRY_COMPARE waits because the files are added only after the drop event has returned.
    QTRY_COMPARE(m_form->ListView1->list().texts(),
                 (QStringList{m_tree->path(QStringLiteral("p/sub/c.jpg")), "/elsewhere/z.txt"}));
    // A drop never makes the window busy.
    QCOMPARE(m_form->pointer().windowPointer(), MousePointer::Default);
}

void TestForm1PictureList::pointerFollowsTheControlsUnderIt() {
    // Each pass first moves over a radio button to bring the pointer back to Default, so each
    // button's Custom pointer is seen as a change.
    for (QPushButton* button : {m_form->PushButton1, m_form->PushButton3, m_form->PushButton9}) {
        moveOver(m_form->Option1);
        QCOMPARE(m_form->pointer().windowPointer(), MousePointer::Default);
        moveOver(button);
        QCOMPARE(m_form->pointer().windowPointer(), MousePointer::Custom);
    }
    // Over the list the window pointer returns to Default.
    moveOver(m_form->ListView1->viewport());
    QCOMPARE(m_form->pointer().windowPointer(), MousePointer::Default);
    // Once the hourglass is set, moving over a button or a radio button leaves it in place, and
    // both the window and the list show the wait cursor.
    m_form->pointer().setWindowPointer(MousePointer::Hourglass);
    moveOver(m_form->PushButton2);
    moveOver(m_form->Option6);
    QCOMPARE(m_form->pointer().windowPointer(), MousePointer::Hourglass);
    QCOMPARE(m_form->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(m_form->ListView1->viewport()->cursor().shape(), Qt::WaitCursor);
}

QTEST_MAIN(TestForm1PictureList)
#include "tst_form1picturelist.moc"
