#pragma once

#include "picturelist/DragReorder.h"
#include "picturelist/ListCommands.h"
#include "picturelist/PictureListModel.h"
#include "picturelist/WindowPointer.h"

#include <QPixmap>
#include <QTreeView>

class QAction;
class QLabel;
class QMimeData;

namespace tamblor::platform {
class DesktopService;
}

namespace tamblor::picturelist {

// The picture list on the window: one column of paths. Items are addressed 1-based; the list
// removes its selected item on Delete or double-click, reorders by dragging, and accepts drops
// of local files, which it hands on through filesDropped.
class PictureListView final : public QTreeView {
    Q_OBJECT
    // The list's own pointer: Arrow or Custom (the drag picture); Default before any click.
    Q_PROPERTY(int mousePointer READ mousePointer)
public:
    PictureListView(WindowPointer& pointer, platform::DesktopService& desktop,
                    QString programFolder, QWidget* parent = nullptr);

    PictureListModel& list() { return m_list; }
    const PictureListModel& list() const { return m_list; }

    // Shows the one column with this heading.
    void addColumn(const QString& heading);
    // The selected item's index; 0 when none is selected.
    int selectedIndex() const;
    void select(int index);
    void scrollIntoView(int index);
    void focusList();
    // Removes the selected item unless busy; the Delete key and double-click do this.
    void removeSelected();
    // Sorts the list or removes its repeats, unless busy; the context menu and its shortcuts
    // do this.
    void runCommand(ListCommand command);
    QAction* commandAction(ListCommand command) const;
    // How the dates of "Sort by Date Taken" are read; Exif, else the file time, by default.
    void setDateOf(DateOf dateOf) { m_dateOf = std::move(dateOf); }
    // The count of entries shown in the list's heading.
    QString countText() const;

    int mousePointer() const { return static_cast<int>(m_listPointer); }
    // Shows the pointer that fits now: the hourglass while the window is busy, else the list's.
    void refreshCursor();
    const DragReorder& drag() const { return m_drag; }

    // The local files that drag data carries, in order; empty for data without files.
    static QStringList localFiles(const QMimeData* data);

signals:
    // Emitted after the drop has completed.
    void filesDropped(const QStringList& paths);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void updateGeometries() override;

private:
    void itemClick();
    void addCommand(ListCommand command, const QString& text, const QKeySequence& keys);
    void showCount();
    void setListPointer(MousePointer pointer);
    int pointerRow() const;

    PictureListModel m_list;
    WindowPointer& m_pointer;
    platform::DesktopService& m_desktop;
    QString m_programFolder;
    DragReorder m_drag;
    MousePointer m_listPointer = MousePointer::Default;
    QPixmap m_dragPicture;
    QList<QPair<ListCommand, QAction*>> m_commands;
    DateOf m_dateOf;
    // Sits at the right end of the heading, where long paths are rarely read.
    QLabel* m_count = nullptr;
};

} // namespace tamblor::picturelist
