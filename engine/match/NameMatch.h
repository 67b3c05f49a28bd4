#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

// Pictures matched to the names in a column of a sheet: each row whose name equals a picture's
// file name without its extension gets that picture. Plain code over the names and the picture
// list; the run reads the cells and places the pictures.
namespace tamblor::engine::match {

// A name cell as the application gives it: nothing, a number or a text.
using NameCell = std::variant<std::monostate, double, QString>;

// The text a cell shows in the general number format: 123 reads "123", 1.5 "1.5"; a text is
// itself, so a text "00123" stays "00123".
QString shownText(const NameCell& cell);

// What two names are compared by: the text without spaces around it, case folded.
QString nameKey(const QString& text);

// The file name of a path without its last extension: "/p/SKU-1.final.jpg" gives "SKU-1.final".
QString pictureName(const QString& path);

// The picture list by name: each key to the first entry of the list that has it.
class PictureIndex {
public:
    explicit PictureIndex(const QStringList& paths);
    // The 0-based list entry whose name matches, or -1.
    int find(const QString& name) const;

private:
    QHash<QString, int> m_first;
};

struct MatchedRow {
    int row = 0;     // 1-based sheet row
    int picture = 0; // 0-based list entry
    bool operator==(const MatchedRow&) const = default;
};

struct UnmatchedName {
    int row = 0;
    QString name; // as the cell shows it
    bool operator==(const UnmatchedName&) const = default;
};

struct MatchPlan {
    // Rows whose picture cell is free, in row order: these get their picture.
    std::vector<MatchedRow> matched;
    // Rows with a name and no picture of that name, in row order.
    std::vector<UnmatchedName> unmatched;
    // List entries that matched no row, in list order.
    std::vector<int> unusedPictures;
    // Rows that had a picture but whose picture cell already held something: left as they were.
    std::vector<int> occupiedRows;
};

// Matches the names (names[0] is firstRow) against the picture list. pictureCellHeld is asked
// only for rows that matched. Linear in names and pictures. Empty and blank cells are no names.
MatchPlan matchNames(const std::vector<NameCell>& names, int firstRow, const QStringList& pictures,
                     const std::function<bool(int row)>& pictureCellHeld);

// The 1-based number of a column named by its letters ("A" is 1, "xfd" 16384); nothing for text
// that names no column of a sheet.
std::optional<int> columnNumber(const QString& letters);

// A column's letters ("B") and a 1-based row as a cell reference ("B7").
QString cellName(const QString& column, int row);

// The one box at the end of a matching run: rows that got a picture, names with no picture (the
// first 50 listed, then how many more), pictures that matched no row and the picture cells left
// as they were (each listed the same way).
QString matchReportText(const MatchPlan& plan, const QStringList& pictures,
                        const QString& nameColumn, const QString& pictureColumn);

// How many entries a list of the report names before it says how many more there are.
inline constexpr int kListedInReport = 50;

} // namespace tamblor::engine::match
