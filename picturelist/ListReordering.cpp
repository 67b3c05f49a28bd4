/*
 * Carries out the list's Move Up, Move Down and Clear List buttons on a PictureListView and its
 * model. Each function opens a guard::Guard under its own procedure value, and every check and
 * step goes through that guard with its own number. Nothing is moved or cleared while the window
 * pointer is busy.
 */
#include "picturelist/ListReordering.h"

#include "picturelist/PictureListView.h"
#include "picturelist/WindowPointer.h"

#include "guard/Guard.h"

namespace tamblor::picturelist {

using guard::GuardedProcedure;

namespace {

// Both moves re-create the entry: a copy goes in at its new place first, then the old entry
// goes, each addressed by index only, so equal texts elsewhere are never confused with it.
void move(PictureListView& view, const WindowPointer& pointer, platform::MessageBoxService& boxes,
          GuardedProcedure procedure, bool up) {
    guard::Guard g(procedure, boxes);
    PictureListModel& list = view.list();
    if (g.test(100, [&] { return pointer.busy(); }))
        return;
    if (g.test(102, [&] { return list.count() == 0; }))
        return;
    int i = 0;
    if (g.test(104, [&] { return (i = view.selectedIndex()) == 0; }))
        return;
    // Up needs an entry above (i of 2 or more) and down needs an entry below (i below count()); at
    // either end, focus only returns to the list.
    if (g.test(106, [&] { return up ? i < 2 : i >= list.count(); })) {
        g.line(118, [&] { view.focusList(); });
        return;
    }
    // Example with A,B,C: moving 3 up inserts C at 2 (A,C,B,C), removes 4 and selects 2. Moving 1
    // down inserts A at 3 (A,B,A,C), removes 1 and selects 2. Moving count()−1 down inserts at
    // count()+1, which appends.
    const int insertAt = up ? i - 1 : i + 2;
    const int removeAt = up ? i + 1 : i;
    const int movedTo = up ? i - 1 : i + 1;
    g.line(108, [&] { list.insert(insertAt, list.text(i)); });
    g.line(110, [&] { list.remove(removeAt); });
    g.line(112, [&] { view.select(movedTo); });
    g.line(114, [&] { view.scrollIntoView(movedTo); });
    g.line(116, [&] { view.focusList(); });
}

} // namespace

void moveUp(PictureListView& view, const WindowPointer& pointer,
            platform::MessageBoxService& boxes) {
    move(view, pointer, boxes, GuardedProcedure::PushButton5Click, true);
}

void moveDown(PictureListView& view, const WindowPointer& pointer,
              platform::MessageBoxService& boxes) {
    move(view, pointer, boxes, GuardedProcedure::PushButton6Click, false);
}

void clearList(PictureListView& view, const WindowPointer& pointer,
               platform::MessageBoxService& boxes) {
    guard::Guard g(GuardedProcedure::PushButton8Click, boxes);
    g.line(100, [&] {
        if (!pointer.busy())
            view.list().clear();
    });
}

} // namespace tamblor::picturelist
