/*
 * Computes the auto-scroll rows and performs the text swaps of drag reordering. Item indexes are
 * 1-based, with 0 meaning none.
 */
#include "picturelist/DragReorder.h"

#include "picturelist/PictureListModel.h"

namespace tamblor::picturelist {

int pointerRowFor(int screenY, int viewportTopOnScreen, int viewportHeight) {
    // For a visible area starting at 100 with height 400, screenY 300 gives 335 (kMiddle); screenY
    // 250 gives 285, which scrolls up.
    return DragScrollRows::kMiddle + screenY - (viewportTopOnScreen + viewportHeight / 2);
}

int autoScrollIndex(int pointerRow, int target, int count) {
    // Target 1 has nothing before it and the last target nothing after it, so both give 0.
    if (pointerRow < DragScrollRows::kUpBelow)
        return target - 1 > 0 ? target - 1 : 0;
    if (pointerRow > DragScrollRows::kDownAbove)
        return count >= target + 1 ? target + 1 : 0;
    return 0;
}

int DragReorder::draggedIndex() const {
    return m_dragged.isValid() ? m_dragged.row() + 1 : 0;
}

DragReorder::Step DragReorder::move(PictureListModel& list, int target,
                                    const std::function<int()>& pointerRow) {
    Step step;
    const int dragged = draggedIndex();
    if (!m_dragFlag || target < 1 || target > list.count() || dragged == 0)
        return step;
    const QString kept = list.text(dragged);
    if (list.text(target) == kept)
        return step;
    list.setText(dragged, list.text(target));
    list.setText(target, kept);
    step.select = target;
    m_dragged = QPersistentModelIndex(list.index(target - 1));
    step.scrollTo = autoScrollIndex(pointerRow(), target, list.count());
    return step;
}

} // namespace tamblor::picturelist
