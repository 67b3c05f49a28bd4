/*
 * Matches the name cells of a sheet column against a list of picture files. Each path becomes a
 * key (file name without its last extension, trimmed and case folded), and PictureIndex maps each
 * key to the first list entry with it. matchNames turns each cell into the text it shows and looks
 * that text up. It sorts the rows into matched, occupied or unmatched, then collects the entries
 * no row used. matchReportText turns such a plan into the lines of the closing box.
 */
#include "engine/match/NameMatch.h"

#include <QLocale>

#include <cmath>

namespace tamblor::engine::match {

QString shownText(const NameCell& cell) {
    if (const auto* text = std::get_if<QString>(&cell))
        return *text;
    if (const auto* number = std::get_if<double>(&cell)) {
        // The general format shows up to 15 significant digits and no trailing zeros; -0 is 0.
        const double value = *number == 0.0 ? 0.0 : *number;
        // Whole numbers below 1e15 print through qint64 without a decimal point, e.g. 123.0 gives
        // "123". Anything else goes through the 'g' form, so 1e20 reads "1E+20" once upper-cased.
        if (std::isfinite(value) && std::abs(value) < 1e15 && value == std::trunc(value))
            return QString::number(qint64(value));
        return QLocale::c().toString(value, 'g', 15).toUpper();
    }
    return QString();
}

QString nameKey(const QString& text) {
    return text.trimmed().toCaseFolded();
}

QString pictureName(const QString& path) {
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden file's name, not its extension.
    return dot > 0 ? file.left(dot) : file;
}

PictureIndex::PictureIndex(const QStringList& paths) {
    m_first.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString key = nameKey(pictureName(paths[i]));
        if (!key.isEmpty())
            m_first.insert(key, m_first.value(key, int(i)));
    }
}

int PictureIndex::find(const QString& name) const {
    return m_first.value(nameKey(name), -1);
}

MatchPlan matchNames(const std::vector<NameCell>& names, int firstRow, const QStringList& pictures,
                     const std::function<bool(int row)>& pictureCellHeld) {
    const PictureIndex index(pictures);
    MatchPlan plan;
    std::vector<bool> used(size_t(pictures.size()), false);
    for (size_t i = 0; i < names.size(); ++i) {
        const int row = firstRow + int(i);
        const QString shown = shownText(names[i]);
        // A missing cell shows an empty string, and a text of spaces trims to empty, so neither is
        // looked up or reported.
        if (nameKey(shown).isEmpty())
            continue;
        const int picture = index.find(shown);
        if (picture < 0) {
            plan.unmatched.push_back({row, shown});
            continue;
        }
        // A picture is marked used even when its row's cell is occupied, so it is not listed as
        // unused as well. Several rows with one name all get the same entry.
        used[size_t(picture)] = true;
        if (pictureCellHeld && pictureCellHeld(row))
            plan.occupiedRows.push_back(row);
        else
            plan.matched.push_back({row, picture});
    }
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i])
            plan.unusedPictures.push_back(int(i));
    }
    return plan;
}

std::optional<int> columnNumber(const QString& letters) {
    constexpr int kColumns = 16384;
    int number = 0;
    for (QChar c : letters) {
        const char16_t upper = c.toUpper().unicode();
        if (upper < u'A' || upper > u'Z')
            return std::nullopt;
        // Base-26 with no zero digit: "XFD" gives 24, then 24*26+6 = 630, then 630*26+4 = 16384.
        number = number * 26 + (upper - u'A' + 1);
        // Checking inside the loop stops long letter strings before the number can overflow.
        if (number > kColumns)
            return std::nullopt;
    }
    // Only an empty string leaves the number at 0.
    if (number == 0)
        return std::nullopt;
    return number;
}

QString cellName(const QString& column, int row) {
    return column.toUpper() + QString::number(row);
}

namespace {

// "Heading (N): a, b, c." with the first kListedInReport items, then "and M more".
QString listLine(const QString& heading, const QStringList& items) {
    if (items.isEmpty())
        return heading + QStringLiteral(": none.");
    // With 53 items, the first 50 are joined and " and 3 more" is added.
    QStringList shown = items.mid(0, kListedInReport);
    QString line = QStringLiteral("%1 (%2): %3")
                       .arg(heading)
                       .arg(items.size())
                       .arg(shown.join(QStringLiteral(", ")));
    if (items.size() > kListedInReport)
        line += QStringLiteral(" and %1 more").arg(items.size() - kListedInReport);
    return line + QLatin1Char('.');
}

} // namespace

QString matchReportText(const MatchPlan& plan, const QStringList& pictures,
                        const QString& nameColumn, const QString& pictureColumn) {
    QStringList names, unused, occupied;
    for (const UnmatchedName& name : plan.unmatched)
        names.append(QStringLiteral("%1 (%2)").arg(name.name, cellName(nameColumn, name.row)));
    for (int picture : plan.unusedPictures)
        unused.append(pictures.value(picture).mid(pictures.value(picture).lastIndexOf('/') + 1));
    for (int row : plan.occupiedRows)
        occupied.append(cellName(pictureColumn, row));
    return QStringList{
        QStringLiteral("Rows that got a picture: %1.").arg(plan.matched.size()),
        listLine(QStringLiteral("Names with no picture"), names),
        listLine(QStringLiteral("Pictures that matched no row"), unused),
        listLine(QStringLiteral("Picture cells that already held something, left as they were"),
                 occupied)}
        .join(QLatin1Char('\n'));
}

} // namespace tamblor::engine::match
