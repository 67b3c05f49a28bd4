#pragma once

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace tamblor::picturelist {

// What the list's context menu and shortcuts do to the whole list.
enum class ListCommand {
    SortByName,
    SortByDateTaken,
    RemoveRepeats,
};

using DateOf = std::function<QDateTime(const QString& path)>;

// Sorted by file name in natural order ("img2" before "img10"); equal names by their folders.
QStringList sortedByName(const QStringList& paths);
// Oldest first by dateOf; entries without a date last; equal dates keep their order.
QStringList sortedByDate(const QStringList& paths, const DateOf& dateOf);
// The first of each repeated entry stays; a path written with "." or "//" repeats its clean form.
QStringList withoutRepeats(const QStringList& paths);

QStringList applyListCommand(ListCommand command, const QStringList& paths, const DateOf& dateOf);

// The count shown with the list: "1 file", "12 files".
QString entryCountText(int count);

} // namespace tamblor::picturelist
