/*
 * Pure string arithmetic on package part names, which carry no leading slash. resolve turns a
 * relationship target into a part name against the folder of the part that holds it, and
 * relativeTarget builds such a target back. The remaining functions derive a part's relationships
 * part, its content-types name and its extension.
 */
#include "sheets/package/PartName.h"

#include <QStringList>

namespace tamblor::sheets::partname {

namespace {

QString folderOf(const QString& part) {
    int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

} // namespace

// The target is joined to the source's folder, or to the root when it starts with "/", then "."
// pieces drop and ".." removes the piece before it: "../media/image1.png" from
// "xl/drawings/drawing1.xml" gives "xl/media/image1.png". A ".." that climbs above the root gives
// empty.
QString resolve(const QString& sourcePart, const QString& target) {
    if (target.contains(QLatin1String("://")))
        return {};
    QString joined = target.startsWith(QLatin1Char('/'))
                         ? target.mid(1)
                         : folderOf(sourcePart) + QLatin1Char('/') + target;
    QStringList parts;
    for (const QString& piece : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("."))
            continue;
        if (piece == QLatin1String("..")) {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

QString relativeTarget(const QString& sourcePart, const QString& part) {
    QStringList from = folderOf(sourcePart).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList to = part.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int common = 0;
    // Shared folders are counted only up to the last piece of `part`, its file name: from
    // "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml" common is 1, giving
    // "../drawings/drawing1.xml".
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    QStringList result;
    for (int i = common; i < from.size(); ++i)
        result.append(QStringLiteral(".."));
    for (int i = common; i < to.size(); ++i)
        result.append(to[i]);
    return result.join(QLatin1Char('/'));
}

QString relationshipsOf(const QString& part) {
    QString folder = folderOf(part);
    QString name = part.mid(part.lastIndexOf(QLatin1Char('/')) + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
           name + QStringLiteral(".rels");
}

QString contentTypeName(const QString& part) {
    return QLatin1Char('/') + part;
}

QString extension(const QString& part) {
    int dot = part.lastIndexOf(QLatin1Char('.'));
    int slash = part.lastIndexOf(QLatin1Char('/'));
    // The dot must come after the last slash, so a dot in a folder name does not count: "a.b/c"
    // has no extension.
    return dot > slash ? part.mid(dot + 1).toLower() : QString();
}

} // namespace tamblor::sheets::partname
