/*
 * Drives a PictureListView through synthetic key, mouse, drag, drop and context-menu events, and
 * checks its list, selection, cursor, count label and commands. init puts a drag.ico picture in a
 * temporary program folder, builds the view on a shared PointerState and a scripted desktop
 * service, and fills it with four paths. The helpers turn 1-based item numbers into points inside
 * the viewport and send mouse events straight to it. A test makes the view busy by setting the
 * window pointer to Hourglass, and several tests check that the view then changes nothing.
 */
#include "app/PointerState.h"
#include "picturelist/PictureListView.h"

#include "platform/ScriptedDesktopService.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace tamblor::picturelist;
using tamblor::app::PointerState;
using tamblor::platform::ScriptedDesktopService;

class TestPictureListView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void deleteKeyRemovesSelectedItem_data();
    void deleteKeyRemovesSelectedItem();
    void removalDoesNothingWhenBusyOrNothingSelected();
    void doubleClickRemovesSelectedItem();
    void pressAndMoveDragsThePathAlong();
    void dragNearTheListEdgesScrollsTheNextItemIntoView_data();
    void dragNearTheListEdgesScrollsTheNextItemIntoView();
    void listPointerIsDragPictureFromClickToRelease();
    void movingOverListResetsWindowPointerUnlessBusy();
    void dragsWithoutLocalFilesAreRefused_data();
    void dragsWithoutLocalFilesAreRefused();
    void dropHandsOnLocalFilesInOrderAfterwards();
    void columnHeadingAndListLook();
    void theCountFollowsEveryChange();
    void shortcutsSortAndRemoveRepeats_data();
    void shortcutsSortAndRemoveRepeats();
    void listCommandsDoNothingWhileBusy();
    void theContextMenuOffersTheCommandsUnlessBusy_data();
    void theContextMenuOffersTheCommandsUnlessBusy();

private:
    QPoint centreOf(int index) const;
    void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons held);
    void press(int index);
    void moveWithButton(int index);
    void release(int index);

    std::unique_ptr<QTemporaryDir> m_programFolder;
    PointerState m_pointer;
    ScriptedDesktopService m_desktop;
    std::unique_ptr<PictureListView> m_view;
};

void TestPictureListView::init() {
    m_programFolder = std::make_unique<QTemporaryDir>();
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The view looks for this picture in its program folder and uses it as the cursor while an
    // item is dragged.
    QVERIFY(picture.save(m_programFolder->filePath(QStringLiteral("drag.ico")), "ICO"));
    m_pointer = PointerState();
    m_view = std::make_unique<PictureListView>(m_pointer, m_desktop, m_programFolder->path());
    // A fixed size keeps the number of visible rows the same from run to run.
    m_view->resize(456, 169);
    m_view->list().append(QStringList{"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"});
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

QPoint TestPictureListView::centreOf(int index) const {
    // Item numbers are 1-based, so the model row is one less.
    return m_view->visualRect(m_view->list().index(index - 1)).center();
}

void TestPictureListView::sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QWidget* viewport = m_view->viewport();
    // Moves report no button but carry the held buttons; presses and releases report the left
    // button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void TestPictureListView::press(int index) {
    sendMouse(QEvent::MouseButtonPress, centreOf(index), Qt::LeftButton);
}

void TestPictureListView::moveWithButton(int index) {
    sendMouse(QEvent::MouseMove, centreOf(index), Qt::LeftButton);
}

void TestPictureListView::release(int index) {
    sendMouse(QEvent::MouseButtonRelease, centreOf(index), Qt::NoButton);
}

void TestPictureListView::deleteKeyRemovesSelectedItem_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Delete alone removes the selected item") << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Delete removes it too") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Alt+Delete removes it too")
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
}

void TestPictureListView::deleteKeyRemovesSelectedItem() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    m_view->select(2);
    // Backspace and a letter must not remove anything. Only Delete removes item 2, whatever
    // modifiers are held.
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QTest::keyClick(m_view.get(), Qt::Key_X);
    QCOMPARE(m_view->list().count(), 4);
    QTest::keyClick(m_view.get(), Qt::Key_Delete, modifiers);
    QCOMPARE(m_view->list().texts(), (QStringList{"/p/1.jpg", "/p/3.jpg", "/p/4.jpg"}));
}

void TestPictureListView::removalDoesNothingWhenBusyOrNothingSelected() {
    // Nothing is selected after init, so Delete does nothing.
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->list().count(), 4);
    m_view->select(1);
    m_pointer.setWindowPointer(MousePointer::Hourglass);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->list().count(), 4);
    m_pointer.setWindowPointer(MousePointer::Default);
    m_view->list().clear();
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->list().count(), 0);
}

void TestPictureListView::doubleClickRemovesSelectedItem() {
    // The double-click's own press selects item 3, which is then removed.
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, centreOf(3));
    QCOMPARE(m_view->list().texts(), (QStringList{"/p/1.jpg", "/p/2.jpg", "/p/4.jpg"}));
}

void TestPictureListView::pressAndMoveDragsThePathAlong() {
    press(2);
    // Each move carries the pressed item one step. After the move to item 3 the list is 1 3 2 4,
    // and after the move to item 4 it is 1 3 4 2, with the selection following to 4.
    moveWithButton(3);
    moveWithButton(4);
    release(4);
    QCOMPARE(m_view->list().texts(), (QStringList{"/p/1.jpg", "/p/3.jpg", "/p/4.jpg", "/p/2.jpg"}));
    QCOMPARE(m_view->selectedIndex(), 4);
    // Moving without a pressed button drags nothing.
    sendMouse(QEvent::MouseMove, centreOf(1), Qt::NoButton);
    QCOMPARE(m_view->list().text(1), QStringLiteral("/p/1.jpg"));
}

void TestPictureListView::dragNearTheListEdgesScrollsTheNextItemIntoView_data() {
    QTest::addColumn<int>("pointerRow"); // screen row relative to the list's visible middle
    QTest::addColumn<int>("scrolledBy"); // the direction
    QTest::newRow("a pointer low in the list scrolls down") << 40 << 1;
    QTest::newRow("a pointer in the middle band scrolls nothing") << 0 << 0;
    QTest::newRow("a pointer high in the list scrolls up") << -40 << -1;
}

void TestPictureListView::dragNearTheListEdgesScrollsTheNextItemIntoView() {
    QFETCH(int, pointerRow);
    QFETCH(int, scrolledBy);
    QStringList many;
    // Items 5 to 100 join the four from init, so each path's number equals its position.
    for (int i = 5; i <= 100; ++i)
        many.append(QStringLiteral("/p/%1.jpg").arg(i));
    m_view->list().append(many);
    // Per-item scrolling makes the scroll bar value a row number, so a value of 20 puts row 20,
    // which is item 21, at the top.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QCoreApplication::processEvents(); // lays the new rows out
    m_view->verticalScrollBar()->setValue(20);
    // Confirms that the list is long enough for the scroll bar to reach 20.
    QCOMPARE(m_view->verticalScrollBar()->value(), 20);
    const QRect area = m_view->viewport()->rect();
    const int middle = m_view->viewport()->mapToGlobal(area.center()).y();
    // The view reads the pointer's height from the desktop service, not from the event. This line
    // therefore sets where the pointer seems to be: 40 pixels below the visible middle, 40 above
    // it, or on it.
    m_desktop.setPointerPosition(QPoint(0, middle + pointerRow));
    // Drag onto the topmost or the bottommost item shown, from its neighbour.
    const QPoint edge(5, scrolledBy < 0 ? 1 : area.bottom() - 1);
    // The 1-based number of the item shown at that edge. The drag starts from its neighbour on the
    // inner side, so it stays within the view.
    const int target = m_view->indexAt(edge).row() + 1;
    const int from = scrolledBy < 0 ? target + 1 : target - 1;
    press(from);
    sendMouse(QEvent::MouseMove, edge, Qt::LeftButton);
    release(from);
    // Each path names its starting position, so /p/<from>.jpg at target shows where the drag
    // landed.
    QCOMPARE(m_view->list().text(target), QStringLiteral("/p/%1.jpg").arg(from));
    const int scrolled = m_view->verticalScrollBar()->value() - 20;
    // In the middle band the drag still lands, but nothing scrolls.
    if (scrolledBy == 0) {
        QCOMPARE(scrolled, 0);
        return;
    }
    // The scroll must go in the expected direction, and the next item beyond target must then lie
    // fully inside the viewport.
    QVERIFY(scrolled * scrolledBy > 0);
    // target + scrolledBy is the next item's 1-based number; subtracting 1 gives its row.
    const QRect next = m_view->visualRect(m_view->list().index(target + scrolledBy - 1));
    QVERIFY(area.contains(next));
}

void TestPictureListView::listPointerIsDragPictureFromClickToRelease() {
    // mousePointer reports the MousePointer value as an int.
    QCOMPARE(m_view->mousePointer(), int(MousePointer::Default));
    press(1);
    // From the press on, the list shows the bitmap made from drag.ico; the release sets the arrow.
    QCOMPARE(m_view->mousePointer(), int(MousePointer::Custom));
    QCOMPARE(m_view->viewport()->cursor().shape(), Qt::BitmapCursor);
    release(1);
    QCOMPARE(m_view->mousePointer(), int(MousePointer::Arrow));
    QCOMPARE(m_view->viewport()->cursor().shape(), Qt::ArrowCursor);
    // While the window is busy the list shows the hourglass too.
    m_pointer.setWindowPointer(MousePointer::Hourglass);
    // refreshCursor makes the viewport take up the window pointer that was just set.
    m_view->refreshCursor();
    QCOMPARE(m_view->viewport()->cursor().shape(), Qt::WaitCursor);
    m_pointer.setWindowPointer(MousePointer::Default);
    m_view->refreshCursor();
    // Without the picture the list still takes the drag pointer value, showing the default.
    QFile::remove(m_programFolder->filePath(QStringLiteral("drag.ico")));
    press(2);
    QCOMPARE(m_view->mousePointer(), int(MousePointer::Custom));
    // The picture is read when the drag starts, so with the file gone the value is still Custom
    // but the shape is the arrow.
    QCOMPARE(m_view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestPictureListView::movingOverListResetsWindowPointerUnlessBusy() {
    m_pointer.setWindowPointer(MousePointer::Custom);
    // A move without buttons over the list resets a Custom window pointer to Default but leaves
    // the hourglass in place.
    sendMouse(QEvent::MouseMove, centreOf(1), Qt::NoButton);
    QCOMPARE(m_pointer.windowPointer(), MousePointer::Default);
    m_pointer.setWindowPointer(MousePointer::Hourglass);
    sendMouse(QEvent::MouseMove, centreOf(2), Qt::NoButton);
    QCOMPARE(m_pointer.windowPointer(), MousePointer::Hourglass);
}

void TestPictureListView::dragsWithoutLocalFilesAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("accepted");
    // Only mime data carrying local file URLs is accepted, even a path without an extension.
    QTest::newRow("plain text is refused") << "some text" << QStringList() << false;
    QTest::newRow("web addresses are refused")
        << QString() << QStringList{"https://example.org/a.jpg"} << false;
    QTest::newRow("local files are accepted")
        << QString() << QStringList{"file:///tmp/a.jpg", "file:///tmp/b"} << true;
}

void TestPictureListView::dragsWithoutLocalFilesAreRefused() {
    QFETCH(QString, text);
    QFETCH(QStringList, urls);
    QFETCH(bool, accepted);
    QMimeData data;
    if (!text.isEmpty())
        data.setText(text);
    QList<QUrl> list;
    for (const QString& u : urls)
        list.append(QUrl(u));
    if (!list.isEmpty())
        data.setUrls(list);
    // Both events go to the viewport, where the view handles drags.
    QDragEnterEvent enter(centreOf(1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    // The move event must be refused or accepted in the same way as the enter event.
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(centreOf(2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &move);
    QCOMPARE(move.isAccepted(), accepted);
}

void TestPictureListView::dropHandsOnLocalFilesInOrderAfterwards() {
    QSignalSpy dropped(m_view.get(), &PictureListView::filesDropped);
    QMimeData data;
    // Only the two file URLs should reach filesDropped, as local paths in the order dropped, with
    // the space in "a b.jpg" kept.
    data.setUrls({QUrl(QStringLiteral("file:///tmp/z.txt")),
                  QUrl(QStringLiteral("https://example.org/x")),
                  QUrl(QStringLiteral("file:///tmp/a b.jpg"))});
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(centreOf(1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    QDropEvent drop(QPointF(centreOf(1)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(dropped.count(), 0); // the drop completes before anything is added
    // wait runs the event loop until the signal arrives, for up to one second.
    QVERIFY(dropped.wait(1000));
    // The signal's single argument is the list of paths.
    QCOMPARE(dropped.first().first().toStringList(), (QStringList{"/tmp/z.txt", "/tmp/a b.jpg"}));
}

void TestPictureListView::columnHeadingAndListLook() {
    m_view->addColumn(QStringLiteral("Image File(s)"));
    QCOMPARE(m_view->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Image File(s)"));
    QCOMPARE(m_view->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_view->font().pointSize(), 9);
    QVERIFY(m_view->font().bold());
    QCOMPARE(m_view->toolTip(),
             QStringLiteral("Drag and drop files here. Double-click item or press Delete to remove "
                            "it. Move | line to right and out of window to reveal full names."));
    // Qt's own item dragging stays off; reordering comes from the view's press-and-move handling.
    QVERIFY(!m_view->dragEnabled());
}

void TestPictureListView::theCountFollowsEveryChange() {
    m_view->addColumn(QStringLiteral("Image File(s)"));
    QCOMPARE(m_view->countText(), QStringLiteral("4 files"));
    m_view->list().append(QStringLiteral("/p/5.jpg"));
    QCOMPARE(m_view->countText(), QStringLiteral("5 files"));
    m_view->list().remove(1);
    m_view->list().remove(1);
    m_view->list().remove(1);
    m_view->list().remove(1);
    QCOMPARE(m_view->countText(), QStringLiteral("1 file"));
    m_view->list().clear();
    QCOMPARE(m_view->countText(), QStringLiteral("0 files"));
    // Repeated paths count, and removing the repeat brings 3 down to 2.
    m_view->list().append(QStringList{"/a", "/a", "/b"});
    QCOMPARE(m_view->countText(), QStringLiteral("3 files"));
    m_view->runCommand(ListCommand::RemoveRepeats);
    QCOMPARE(m_view->countText(), QStringLiteral("2 files"));
    // Shown in the heading, right-aligned, and wide enough for its text.
    auto* label = m_view->header()->findChild<QLabel*>();
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("2 files"));
    // The label must be at least as wide as its text's advance in its own font.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

void TestPictureListView::shortcutsSortAndRemoveRepeats_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Ctrl+Alt+N sorts by name")
        << int(Qt::Key_N)
        << QStringList{"/p/img1.jpg", "/q/img2.jpg", "/p/img10.jpg", "/p/img10.jpg"};
    QTest::newRow("Ctrl+Alt+D sorts by date taken")
        << int(Qt::Key_D)
        << QStringList{"/q/img2.jpg", "/p/img1.jpg", "/p/img10.jpg", "/p/img10.jpg"};
    QTest::newRow("Ctrl+Alt+R removes repeats")
        << int(Qt::Key_R) << QStringList{"/p/img10.jpg", "/q/img2.jpg", "/p/img1.jpg"};
}

void TestPictureListView::shortcutsSortAndRemoveRepeats() {
    QFETCH(int, key);
    QFETCH(QStringList, after);
    // Trace: sorting by name compares file names only, so /q/img2 sits between img1 and the two
    // img10 entries. Sorting by year gives img2 (2001), img1 (2002), then both img10 (2003).
    // Removing repeats drops the second /p/img10.jpg.
    m_view->list().replaceAll({"/p/img10.jpg", "/q/img2.jpg", "/p/img10.jpg", "/p/img1.jpg"});
    // img2 oldest, then img1, then img10.
    const QHash<QString, int> years{
        {"/q/img2.jpg", 2001}, {"/p/img1.jpg", 2002}, {"/p/img10.jpg", 2003}};
    // Every path in the list has an entry in years.
    m_view->setDateOf([&](const QString& path) { return QDateTime(QDate(years[path], 1, 1), {}); });
    // The key shortcuts need an active window with the view focused.
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    m_view->setFocus();
    QTest::keyClick(m_view.get(), Qt::Key(key), Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(m_view->list().texts(), after);
}

void TestPictureListView::listCommandsDoNothingWhileBusy() {
    m_view->list().replaceAll({"/p/b.jpg", "/p/a.jpg", "/p/a.jpg"});
    const QStringList before = m_view->list().texts();
    m_pointer.setWindowPointer(MousePointer::Hourglass);
    // All three commands are ignored while the hourglass is set.
    for (auto command :
         {ListCommand::SortByName, ListCommand::SortByDateTaken, ListCommand::RemoveRepeats})
        m_view->runCommand(command);
    QCOMPARE(m_view->list().texts(), before);
    m_pointer.setWindowPointer(MousePointer::Default);
    m_view->runCommand(ListCommand::SortByName);
    QCOMPARE(m_view->list().texts(), (QStringList{"/p/a.jpg", "/p/a.jpg", "/p/b.jpg"}));
}

void TestPictureListView::theContextMenuOffersTheCommandsUnlessBusy_data() {
    QTest::addColumn<bool>("busy");
    QTest::newRow("at rest: every command can be chosen") << false;
    QTest::newRow("busy: every command is grey") << true;
}

void TestPictureListView::theContextMenuOffersTheCommandsUnlessBusy() {
    QFETCH(bool, busy);
    m_pointer.setWindowPointer(busy ? MousePointer::Hourglass : MousePointer::Default);
    QStringList shown;
    QList<bool> enabled;
    // The menu runs its own event loop inside sendEvent. This zero-time timer fires within that
    // loop, records each entry's text, shortcut and enabled state, and closes the menu so
    // sendEvent can return.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* a : menu->actions()) {
            shown << a->text() + QLatin1Char('\t') + a->shortcut().toString();
            enabled << a->isEnabled();
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, centreOf(1),
                            m_view->viewport()->mapToGlobal(centreOf(1)));
    QApplication::sendEvent(m_view->viewport(), &event);
    QCOMPARE(shown, (QStringList{"Sort by &Name\tCtrl+Alt+N", "Sort by &Date Taken\tCtrl+Alt+D",
                                 "&Remove Repeated Entries\tCtrl+Alt+R"}));
    // All three entries share one enabled state: on at rest, off while busy.
    QCOMPARE(enabled, QList<bool>(3, !busy));
    // After the menu, the shortcuts answer again once the list is at rest.
    QVERIFY(m_view->commandAction(ListCommand::SortByName)->isEnabled());
}

QTEST_MAIN(TestPictureListView)
#include "tst_picturelistview.moc"
