/*
 * Checks the Move Up, Move Down and Clear helpers that act on a PictureListView. A shared
 * PointerState signals busy, and a scripted message box service must stay unused. init places a
 * line edit above a fresh view in a shown window and gives the edit the focus, so each row can
 * tell whether a helper moved the focus to the list. Rows give the items, the 1-based selection,
 * the direction and the busy flag, then the expected items, selection and focus.
 */
#include "app/PointerState.h"
#include "picturelist/ListReordering.h"
#include "picturelist/PictureListView.h"

#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace tamblor::picturelist;
using tamblor::app::PointerState;
using tamblor::platform::ScriptedDesktopService;
using tamblor::platform::ScriptedMessageBoxService;

class TestListReordering : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Deleting the window also deletes the line edit and the view it parents.
    void cleanup() { delete m_window; }
    void moves_data();
    void moves();
    void movedEntryIsScrolledIntoView();
    void clearEmptiesUnlessBusy();

private:
    QWidget* m_window = nullptr;
    QLineEdit* m_other = nullptr;
    PictureListView* m_view = nullptr;
    PointerState m_pointer;
    ScriptedDesktopService m_desktop;
    ScriptedMessageBoxService m_boxes;
};

void TestListReordering::init() {
    m_window = new QWidget;
    auto* layout = new QVBoxLayout(m_window);
    m_other = new QLineEdit(m_window);
    // The pointer state is reset before the view is built, so no test starts busy.
    m_pointer = PointerState();
    // The program folder is empty, since these tests never start a drag.
    m_view = new PictureListView(m_pointer, m_desktop, QString(), m_window);
    layout->addWidget(m_other);
    layout->addWidget(m_view);
    m_boxes.clear();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The focus starts elsewhere, so a focused list after a move can only come from the helper.
    m_other->setFocus();
    QVERIFY(m_other->hasFocus());
}

void TestListReordering::moves_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<bool>("focused");
    const QStringList abc{"A", "B", "C"};
    QTest::newRow("Move Up on item 2 gives B A C with item 1 selected")
        << abc << 2 << true << false << QStringList{"B", "A", "C"} << 1 << true;
    QTest::newRow("Move Down on item 2 gives A C B with item 3 selected")
        << abc << 2 << false << false << QStringList{"A", "C", "B"} << 3 << true;
    // At either end of the list the helper gives the list the focus even though nothing moves.
    QTest::newRow("Move Up on the top item only focuses the list")
        << abc << 1 << true << false << abc << 1 << true;
    QTest::newRow("Move Down on the bottom item only focuses the list")
        << abc << 3 << false << false << abc << 3 << true;
    QTest::newRow("Move Down on the next-to-last item keeps the count")
        << QStringList{"A", "B", "C", "D"} << 3 << false << false << QStringList{"A", "B", "D", "C"}
        << 4 << true;
    QTest::newRow("a single item moves nowhere")
        << QStringList{"A"} << 1 << false << false << QStringList{"A"} << 1 << true;
    // A selection of 0 means none, and moves() then skips select.
    QTest::newRow("an empty list does not even take the focus")
        << QStringList() << 0 << true << false << QStringList() << 0 << false;
    QTest::newRow("no selected item changes nothing")
        << abc << 0 << false << false << abc << 0 << false;
    // While busy, both the items and the focus stay as they were.
    QTest::newRow("while busy nothing moves") << abc << 2 << true << true << abc << 2 << false;
    // The move follows the selected position: the second X, at 3, moves up past Y, and the first X
    // stays where it is.
    QTest::newRow("only the selected one of equal paths moves")
        << QStringList{"X", "Y", "X"} << 3 << true << false << QStringList{"X", "X", "Y"} << 2
        << true;
}

void TestListReordering::moves() {
    QFETCH(QStringList, before);
    QFETCH(int, selected);
    QFETCH(bool, up);
    QFETCH(bool, busy);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    QFETCH(bool, focused);
    m_view->list().append(before);
    // A zero selection leaves the view with nothing selected.
    if (selected)
        m_view->select(selected);
    if (busy)
        m_pointer.setWindowPointer(MousePointer::Hourglass);
    if (up)
        moveUp(*m_view, m_pointer, m_boxes);
    else
        moveDown(*m_view, m_pointer, m_boxes);
    QCOMPARE(m_view->list().texts(), after);
    QCOMPARE(m_view->selectedIndex(), selectedAfter);
    QCOMPARE(m_view->hasFocus(), focused);
    QVERIFY(m_boxes.boxes().isEmpty());
}

void TestListReordering::movedEntryIsScrolledIntoView() {
    QStringList many;
    for (int i = 1; i <= 500; ++i)
        many.append(QString::number(i));
    m_view->list().append(many);
    m_view->select(400);
    m_view->verticalScrollBar()->setValue(0);
    // After scrolling to 0, item 400 lies far below the visible rows; moving it down to 401 must
    // scroll it into view.
    moveDown(*m_view, m_pointer, m_boxes);
    QCOMPARE(m_view->list().text(401), QStringLiteral("400"));
    // index(400) is the 0-based row of item 401, where "400" now sits.
    const QRect shown = m_view->visualRect(m_view->list().index(400));
    QVERIFY(m_view->viewport()->rect().contains(shown));
}

void TestListReordering::clearEmptiesUnlessBusy() {
    m_view->list().append(QStringList{"A", "B"});
    m_pointer.setWindowPointer(MousePointer::Hourglass);
    clearList(*m_view, m_pointer, m_boxes);
    QCOMPARE(m_view->list().count(), 2);
    m_pointer.setWindowPointer(MousePointer::Default);
    clearList(*m_view, m_pointer, m_boxes);
    QCOMPARE(m_view->list().count(), 0);
    // Clearing a list that is already empty leaves it empty and shows no box.
    clearList(*m_view, m_pointer, m_boxes);
    QCOMPARE(m_view->list().count(), 0);
    QVERIFY(m_boxes.boxes().isEmpty());
}

QTEST_MAIN(TestListReordering)
#include "tst_listreordering.moc"
