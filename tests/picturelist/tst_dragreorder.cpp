/*
 * Tests DragReorder, which turns a press on a list item and later pointer moves into swaps inside
 * a PictureListModel. It also tests autoScrollIndex and pointerRowFor, which choose the item to
 * scroll into view. Items are numbered from 1 here, and 0 in a target, draggedIndex, select or
 * scrollTo means none.
 */
#include "picturelist/DragReorder.h"
#include "picturelist/PictureListModel.h"

#include <QTest>

using namespace tamblor::picturelist;

class TestDragReorder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void dragFollowsPointerAcrossSeparateMoves();
    void fastMoveExchangesOnlyTheTwoItems();
    void identicalTextIsSkippedAndTheNextOneSwapped();
    void nothingMovesWithoutPressOrTargetOrDraggedItem();
    void draggedItemStaysAfterReleaseAndLeavesWithItsItem();
    void autoScroll_data();
    void autoScroll();
    void pointerRowIsMeasuredFromTheListMiddle();

private:
    void pressOn(int index);
    DragReorder::Step moveTo(int target, int row = DragScrollRows::kMiddle);

    std::unique_ptr<PictureListModel> m_list;
    std::unique_ptr<DragReorder> m_drag;
};

void TestDragReorder::init() {
    m_list = std::make_unique<PictureListModel>();
    m_list->append(QStringList{"1", "2", "3", "4", "5"});
    m_drag = std::make_unique<DragReorder>();
}

// Test positions are 1-based, hence index − 1. A persistent index lets the dragged item be
// followed as rows move.
void TestDragReorder::pressOn(int index) {
    m_drag->buttonDown();
    m_drag->itemClick(QPersistentModelIndex(m_list->index(index - 1)));
}

DragReorder::Step TestDragReorder::moveTo(int target, int row) {
    // The lambda supplies the pointer row, by default the row pointerRowFor gives for the list's
    // middle.
    return m_drag->move(*m_list, target, [row] { return row; });
}

void TestDragReorder::dragFollowsPointerAcrossSeparateMoves() {
    pressOn(2);
    QCOMPARE(moveTo(3).select, 3);
    const DragReorder::Step last = moveTo(4);
    QCOMPARE(last.select, 4);
    // Trace: from 1 2 3 4 5, dragging 2 onto 3 gives 1 3 2 4 5, then onto 4 gives 1 3 4 2 5.
    QCOMPARE(m_list->texts(), (QStringList{"1", "3", "4", "2", "5"}));
    QCOMPARE(m_drag->draggedIndex(), 4);
}

void TestDragReorder::fastMoveExchangesOnlyTheTwoItems() {
    pressOn(1);
    QCOMPARE(moveTo(5).select, 5);
    // A jump from 1 to 5 swaps only the two ends, so the items between keep their places.
    QCOMPARE(m_list->texts(), (QStringList{"5", "2", "3", "4", "1"}));
}

void TestDragReorder::identicalTextIsSkippedAndTheNextOneSwapped() {
    m_list->setText(3, QStringLiteral("2"));
    pressOn(2);
    // The target's text equals the dragged text, so nothing moves. The next move swaps 4 with the
    // dragged item, still at 2.
    QCOMPARE(moveTo(3).select, 0);
    QCOMPARE(m_list->texts(), (QStringList{"1", "2", "2", "4", "5"}));
    QCOMPARE(moveTo(4).select, 4);
    QCOMPARE(m_list->texts(), (QStringList{"1", "4", "2", "2", "5"}));
}

void TestDragReorder::nothingMovesWithoutPressOrTargetOrDraggedItem() {
    m_drag->buttonDown();
    QCOMPARE(moveTo(3).select, 0); // no item click yet: no dragged item
    m_drag->itemClick(QPersistentModelIndex(m_list->index(0)));
    m_drag->buttonUp();
    QCOMPARE(moveTo(3).select, 0); // released
    m_drag->buttonDown();
    QCOMPARE(moveTo(0).select, 0); // no item under the pointer
    QCOMPARE(m_list->texts(), (QStringList{"1", "2", "3", "4", "5"}));
}

void TestDragReorder::draggedItemStaysAfterReleaseAndLeavesWithItsItem() {
    pressOn(1);
    moveTo(2);
    m_drag->buttonUp();
    m_drag->buttonDown();
    moveTo(3); // the same path goes on travelling
    QCOMPARE(m_list->texts(), (QStringList{"2", "3", "1", "4", "5"}));
    // Removing 1 from 2 3 1 4 5 invalidates the persistent index, so draggedIndex becomes 0 and
    // moves do nothing.
    m_list->remove(3);
    QCOMPARE(m_drag->draggedIndex(), 0);
    QCOMPARE(moveTo(1).select, 0);
    QCOMPARE(m_list->texts(), (QStringList{"2", "3", "4", "5"}));
}

void TestDragReorder::autoScroll_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("scrolled");
    QTest::newRow("above the band onto item 1 nothing scrolls") << 304 << 1 << 0;
    QTest::newRow("above the band onto item 3 item 2 scrolls into view") << 304 << 3 << 2;
    QTest::newRow("at the band's top edge nothing scrolls") << 305 << 3 << 0;
    QTest::newRow("at the band's bottom edge nothing scrolls") << 364 << 3 << 0;
    QTest::newRow("below the band onto item 3 item 4 scrolls into view") << 365 << 3 << 4;
    QTest::newRow("below the band onto the last item nothing scrolls") << 365 << 5 << 0;
}

void TestDragReorder::autoScroll() {
    QFETCH(int, row);
    QFETCH(int, target);
    QFETCH(int, scrolled);
    // Rows 305 to 364 scroll nothing. Above them the item before the target scrolls in, and below
    // them the item after, except at the first or last of 5.
    QCOMPARE(autoScrollIndex(row, target, 5), scrolled);
    // The rule applies right after a swap, with the swap's target.
    pressOn(target == 1 ? 2 : 1);
    // Pressing on a different item than the target makes this a real swap, so scrollTo is filled
    // in.
    QCOMPARE(moveTo(target, row).scrollTo, scrolled);
}

void TestDragReorder::pointerRowIsMeasuredFromTheListMiddle() {
    // A list whose visible area spans screen rows 500 to 650.
    QCOMPARE(pointerRowFor(575, 500, 150), DragScrollRows::kMiddle);
    QVERIFY(pointerRowFor(510, 500, 150) < DragScrollRows::kUpBelow);
    QVERIFY(pointerRowFor(640, 500, 150) > DragScrollRows::kDownAbove);
}

QTEST_GUILESS_MAIN(TestDragReorder)
#include "tst_dragreorder.moc"
