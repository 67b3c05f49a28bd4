/*
 * Reorders or thins a list of paths for the list commands. Each command returns a new list and
 * leaves its input as is.
 */
#include "picturelist/ListCommands.h"

#include "folderscan/NaturalOrder.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace tamblor::picturelist {

namespace {
QString fileNameOf(const QString& path) {
    // With no '/', the index is -1, so the whole text is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

QStringList sortedByName(const QStringList& paths) {
    QStringList sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        const QString nameA = fileNameOf(a);
        const QString nameB = fileNameOf(b);
        // Equal file names in different folders fall back to the whole path; stable sorting keeps
        // exact duplicates in input order.
        if (nameA != nameB)
            return folderscan::naturalLess(nameA, nameB);
        return folderscan::naturalLess(a, b);
    });
    return sorted;
}

QStringList sortedByDate(const QStringList& paths, const DateOf& dateOf) {
    struct Dated {
        QDateTime date;
        QString path;
    };
    // Each file is read once, not at every comparison.
    QList<Dated> dated;
    dated.reserve(paths.size());
    for (const QString& path : paths)
        dated.append({dateOf(path), path});
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
        // Paths without a valid date go after all dated ones and keep their original order.
        if (a.date.isValid() != b.date.isValid())
            return a.date.isValid();
        return a.date < b.date;
    });
    QStringList sorted;
    sorted.reserve(dated.size());
    for (const Dated& d : dated)
        sorted.append(d.path);
    return sorted;
}

QStringList withoutRepeats(const QStringList& paths) {
    QSet<QString> seen;
    QStringList kept;
    for (const QString& path : paths) {
        // Paths compare after cleaning, so "/a/./b.jpg" repeats "/a/b.jpg"; the first occurrence
        // is kept in its own spelling.
        const QString clean = QDir::cleanPath(path);
        if (seen.contains(clean))
            continue;
        seen.insert(clean);
        kept.append(path);
    }
    return kept;
}

QStringList applyListCommand(ListCommand command, const QStringList& paths, const DateOf& dateOf) {
    switch (command) {
    case ListCommand::SortByName:
        return sortedByName(paths);
    case ListCommand::SortByDateTaken:
        return sortedByDate(paths, dateOf);
    case ListCommand::RemoveRepeats:
        return withoutRepeats(paths);
    }
    // A value outside the enum returns the paths unchanged.
    return paths;
}

QString entryCountText(int count) {
    // Zero gives "0 files".
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

} // namespace tamblor::picturelist
