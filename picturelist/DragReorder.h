#pragma once

#include <QPersistentModelIndex>

#include <functional>

namespace tamblor::picturelist {

class PictureListModel;

// Screen rows of the automatic scrolling while dragging. The pointer's row is measured so that
// the middle of the list's visible area is row kMiddle: above kUpBelow the item before the
// target is scrolled into view, below kDownAbove the one after it, in between nothing.
struct DragScrollRows {
    static constexpr int kUpBelow = 305;
    static constexpr int kDownAbove = 364;
    static constexpr int kMiddle = 335;
};

// The pointer's row for the scrolling rule, from its screen row and the list's visible area.
int pointerRowFor(int screenY, int viewportTopOnScreen, int viewportHeight);
// The 1-based index to scroll into view after a swap onto target; 0 for none.
int autoScrollIndex(int pointerRow, int target, int count);

// Reordering by dragging: while the button is held, the dragged path travels with the pointer by
// exchanging texts with each item it enters that holds a different text.
class DragReorder {
public:
    struct Step {
        int select = 0;   // the item now holding the dragged path, to select; 0 if no swap
        int scrollTo = 0; // the item to scroll into view; 0 for none
    };

    // An item was clicked: the selected item becomes the dragged item.
    void itemClick(const QPersistentModelIndex& selected) { m_dragged = selected; }
    void buttonDown() { m_dragFlag = true; }
    void buttonUp() { m_dragFlag = false; }
    bool dragging() const { return m_dragFlag; }
    // The dragged item's 1-based index; 0 when there is none or it has left the list.
    int draggedIndex() const;

    // One pointer move over target (1-based, 0 for none). pointerRow is read only after a swap.
    Step move(PictureListModel& list, int target, const std::function<int()>& pointerRow);

private:
    bool m_dragFlag = false;
    QPersistentModelIndex m_dragged;
};

} // namespace tamblor::picturelist
