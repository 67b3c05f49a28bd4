/*
 * Builds the picture list widget: a single-column tree view over its own PictureListModel, with an
 * entry count in the heading, a context menu of list commands with Ctrl+Alt shortcuts, removal by
 * Delete or double-click, reordering by mouse, and file drops. Mouse presses, moves and releases
 * feed the DragReorder member, whose steps come back as selections and scrolls. Each editing path
 * first asks the shared WindowPointer whether the window is busy, and does nothing if it is.
 * Dropped local files leave through filesDropped only after the drop event has returned.
 */
#include "picturelist/PictureListView.h"

#include "picturelist/ExifDate.h"
#include "platform/DesktopService.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

#include <stdexcept>

namespace tamblor::picturelist {

namespace {
const char kToolTip[] = "Drag and drop files here. Double-click item or press Delete to remove it. "
                        "Move | line to right and out of window to reveal full names.";
}

PictureListView::PictureListView(WindowPointer& pointer, platform::DesktopService& desktop,
                                 QString programFolder, QWidget* parent)
    : QTreeView(parent), m_list(this), m_pointer(pointer), m_desktop(desktop),
      m_programFolder(std::move(programFolder)) {
    setModel(&m_list);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Every row has the same height, so a list of 100,000 paths lays out at once.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reordering is the list's own; it is a drop target for files but never a drag source.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // The view never scrolls on its own near its edges; during a reorder drag, scrolling comes
    // only from the steps that mouseMoveEvent gets from the drag.
    setAutoScroll(false);
    // Moves arrive even with no button held, so the window hears of every move over the list
    // through pointerOverBackground.
    setMouseTracking(true);
    // Long paths are cut off at the column's edge, not shortened with an ellipsis.
    setTextElideMode(Qt::ElideNone);
    // The user widens the column by dragging its edge, which, with no ellipsis, is how a long path
    // is read in full.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    QFont listFont(QStringLiteral("Arial"), 9);
    listFont.setBold(true);
    setFont(listFont);
    setToolTip(QString::fromLatin1(kToolTip));

    // The default date reader; setDateOf replaces it.
    m_dateOf = [](const QString& path) { return dateTaken(path); };
    addCommand(ListCommand::SortByName, QStringLiteral("Sort by &Name"),
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    addCommand(ListCommand::SortByDateTaken, QStringLiteral("Sort by &Date Taken"),
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    addCommand(ListCommand::RemoveRepeats, QStringLiteral("&Remove Repeated Entries"),
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));

    m_count = new QLabel(header());
    // Clicks and column resizing on the heading pass through the label.
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->setFont(QFont(QStringLiteral("Arial"), 8));
    // The count follows inserts, removals and resets; text edits made through setText leave it
    // unchanged.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_list, signal, this, &PictureListView::showCount);
    connect(&m_list, &QAbstractItemModel::modelReset, this, &PictureListView::showCount);
    showCount();
}

void PictureListView::addCommand(ListCommand command, const QString& text,
                                 const QKeySequence& keys) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    // The shortcut works only while the list or one of its children has focus. Adding the action
    // to the view makes the shortcut live without the menu being open.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    addAction(action);
    m_commands.append({command, action});
}

QAction* PictureListView::commandAction(ListCommand command) const {
    for (const auto& [c, action] : m_commands) {
        if (c == command)
            return action;
    }
    return nullptr;
}

void PictureListView::runCommand(ListCommand command) {
    if (m_pointer.busy() || m_list.count() == 0)
        return;
    const QStringList changed = applyListCommand(command, m_list.texts(), m_dateOf);
    // A command that changes nothing, such as sorting a list that is already sorted, causes no
    // reset, so the selection and scroll position survive.
    if (changed != m_list.texts())
        m_list.replaceAll(changed);
}

void PictureListView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    for (const auto& [command, action] : m_commands) {
        // Busy or empty greys out the commands in the menu.
        action->setEnabled(!m_pointer.busy() && m_list.count() > 0);
        menu.addAction(action);
    }
    menu.exec(event->globalPos());
    // Re-enabled after the menu closes, because a disabled action's shortcut does not fire;
    // runCommand repeats the busy and empty checks itself.
    for (const auto& entry : m_commands)
        entry.second->setEnabled(true);
}

QString PictureListView::countText() const {
    return m_count->text();
}

void PictureListView::showCount() {
    m_count->setText(entryCountText(m_list.count()));
}

void PictureListView::updateGeometries() {
    QTreeView::updateGeometries();
    // Inside the heading, clear of its right edge; called first while the view is being built.
    if (m_count)
        m_count->setGeometry(header()->rect().adjusted(0, 0, -4, 0));
}

void PictureListView::addColumn(const QString& heading) {
    m_list.setHeading(heading);
    header()->show();
}

int PictureListView::selectedIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // SingleSelection leaves at most one selected row; its 0-based row becomes the 1-based index.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void PictureListView::select(int index) {
    const QModelIndex item = m_list.index(index - 1);
    // Follows the model's rule: 0 or count()+1 throws std::out_of_range.
    if (!item.isValid())
        throw std::out_of_range("Index out of bounds");
    // Also moves the current index, so arrow keys continue from the selected row.
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
}

void PictureListView::scrollIntoView(int index) {
    const QModelIndex item = m_list.index(index - 1);
    if (!item.isValid())
        throw std::out_of_range("Index out of bounds");
    scrollTo(item, QAbstractItemView::EnsureVisible);
}

void PictureListView::focusList() {
    setFocus(Qt::OtherFocusReason);
}

void PictureListView::removeSelected() {
    if (m_pointer.busy() || m_list.count() == 0)
        return;
    if (const int index = selectedIndex())
        m_list.remove(index);
}

QStringList PictureListView::localFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // Remote URLs are skipped, so a drop of web links alone counts as no files.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

void PictureListView::setListPointer(MousePointer pointer) {
    m_listPointer = pointer;
    // The drag picture is read at every item click; without it the list shows the default.
    m_dragPicture = pointer == MousePointer::Custom
                        ? QPixmap(m_programFolder + QStringLiteral("/drag.ico"))
                        : QPixmap();
    refreshCursor();
}

void PictureListView::refreshCursor() {
    // Busy wins over the list's own pointer. Default, or Custom whose picture failed to load,
    // falls back to the viewport's inherited cursor.
    if (m_pointer.busy())
        viewport()->setCursor(Qt::WaitCursor);
    else if (m_listPointer == MousePointer::Arrow)
        viewport()->setCursor(Qt::ArrowCursor);
    else if (m_listPointer == MousePointer::Custom && !m_dragPicture.isNull())
        viewport()->setCursor(QCursor(m_dragPicture));
    else
        viewport()->unsetCursor();
}

void PictureListView::itemClick() {
    setListPointer(MousePointer::Custom);
    const int selected = selectedIndex();
    // The persistent index follows its row through inserts and removals during the drag; an
    // invalid one is passed when nothing is selected.
    m_drag.itemClick(selected ? QPersistentModelIndex(m_list.index(selected - 1))
                              : QPersistentModelIndex());
}

int PictureListView::pointerRow() const {
    // The viewport's top in screen coordinates, compared against the pointer's screen position
    // from the desktop service.
    const int top = viewport()->mapToGlobal(QPoint(0, 0)).y();
    return pointerRowFor(m_desktop.pointerPosition().y(), top, viewport()->height());
}

void PictureListView::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection already holds the pressed row when itemClick
    // reads it.
    QTreeView::mousePressEvent(event);
    m_drag.buttonDown();
    // A press on an item is the item click: the drag starts with the press, as users expect.
    if (indexAt(event->position().toPoint()).isValid())
        itemClick();
}

void PictureListView::mouseMoveEvent(QMouseEvent* event) {
    m_pointer.pointerOverBackground();
    // Without a reorder drag the view behaves as usual. During one, the base handler is skipped so
    // that its own drag selection does not act.
    if (!m_drag.dragging()) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    const QModelIndex hit = indexAt(event->position().toPoint());
    // The 1-based row under the pointer, or 0 over empty space.
    const int target = hit.isValid() ? hit.row() + 1 : 0;
    const DragReorder::Step step = m_drag.move(m_list, target, [this] { return pointerRow(); });
    // A step index of 0 means no selection or scroll for this move.
    if (step.select)
        select(step.select);
    if (step.scrollTo)
        scrollIntoView(step.scrollTo);
}

void PictureListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    m_drag.buttonUp();
    setListPointer(MousePointer::Arrow);
}

void PictureListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    // Removes the selected row, which the double-click's first press has already made the pressed
    // row when it hit an item.
    removeSelected();
}

void PictureListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        removeSelected();
        // Delete never reaches the base view.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void PictureListView::dragEnterEvent(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void PictureListView::dragMoveEvent(QDragMoveEvent* event) {
    // Checked again at every move, without the base class's per-item test, so drops are taken
    // anywhere over the viewport, items included.
    if (localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void PictureListView::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Adding may scan whole folder trees; the drop itself completes first.
    QMetaObject::invokeMethod(
        this, [this, files] { emit filesDropped(files); }, Qt::QueuedConnection);
}

} // namespace tamblor::picturelist
