/*
 * Keeps a sheet's cell values in a sorted vector of rows, each holding a sorted vector of 8-byte
 * cells. Texts are kept as numbers in a shared string table, and the texts of numbers and error
 * codes are packed into one ASCII buffer. Every setter goes through place, which finds or inserts
 * the cell in order and returns it to be overwritten. Reads go through rows and find, both by
 * binary search. displayText rebuilds a cell's text from whichever of the two stores its kind
 * uses.
 */
#include "sheets/model/CellStore.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/Units.h"

#include <QLocale>
#include <algorithm>
#include <limits>

namespace tamblor::sheets {

namespace {

// 255, the largest length that fits in Cell::length.
constexpr std::size_t kMaxShortText = std::numeric_limits<std::uint8_t>::max();

// True only for non-empty text of at most 255 characters, all below 0x80. Such text keeps one
// Latin-1 byte per character, and its length fits in the cell.
bool isShortAscii(QStringView text) {
    if (text.isEmpty() || std::size_t(text.size()) > kMaxShortText)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

CellStore::CellStore(std::shared_ptr<StringTable> strings) : m_strings(std::move(strings)) {}

void CellStore::shareStrings(std::shared_ptr<StringTable> strings) {
    if (strings == m_strings)
        return;
    // Each text cell is copied into the new table and given its new number. The old table is still
    // m_strings during the loop, which is why it is replaced only afterwards.
    for (Row& row : m_rows) {
        for (Cell& cell : row.cells) {
            if (cell.kind == CellKind::Text)
                cell.payload = strings->append(m_strings->at(cell.payload));
        }
    }
    m_strings = std::move(strings);
}

Cell& CellStore::place(int row, int column) {
    // Rejects positions outside the sheet. The message counts from 1, so row 0 is reported as row
    // 1.
    if (row < 0 || row >= units::kMaxRows || column < 0 || column >= units::kMaxColumns)
        throw ModelError(QStringLiteral("The cell at row %1, column %2 is outside the sheet.")
                             .arg(row + 1)
                             .arg(column + 1));
    m_lastColumn = std::max(m_lastColumn, column);
    // A placeholder: every caller overwrites the returned cell in full. The reference stays valid
    // only until the next insertion into the same vectors.
    const Cell fresh{std::uint16_t(column), CellKind::Text, 0, 0};
    // A file lists rows and cells in ascending order: append without searching.
    if (m_rows.empty() || m_rows.back().index < row) {
        m_rows.push_back({row, {fresh}});
        return m_rows.back().cells.back();
    }
    // Out of order: find the row by binary search, inserting an empty one in place if it is
    // absent, then do the same for the column within that row.
    auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                               [](const Row& r, int i) { return r.index < i; });
    if (at == m_rows.end() || at->index != row)
        at = m_rows.insert(at, Row{row, {}});
    std::vector<Cell>& cells = at->cells;
    if (cells.empty() || cells.back().column < column) {
        cells.push_back(fresh);
        return cells.back();
    }
    auto cell = std::lower_bound(cells.begin(), cells.end(), column,
                                 [](const Cell& c, int i) { return c.column < i; });
    if (cell == cells.end() || cell->column != column)
        cell = cells.insert(cell, fresh);
    return *cell;
}

// A replaced number's text stays behind in the buffer; values are rarely replaced.
std::uint32_t CellStore::storeShort(QStringView text) {
    // The offset where this text begins becomes the cell's payload. Together with the length, it
    // is enough to read the text back.
    const auto at = std::uint32_t(m_shortTexts.size());
    m_shortTexts += text.toLatin1().toStdString();
    return at;
}

void CellStore::setNumber(int row, int column, QStringView stored) {
    // Spaces around the value are dropped and not kept, also when the value falls back to a text.
    stored = stored.trimmed();
    bool number = false;
    // Parsed with the C locale, so the decimal point is always '.': "1.5" and "1E+20" are numbers,
    // while "1,5" and "abc" become texts. Only the success flag is used; the parsed double is
    // discarded.
    if (isShortAscii(stored))
        QLocale::c().toDouble(stored, &number);
    if (!number) {
        setText(row, column, stored);
        return;
    }
    const std::uint32_t at = storeShort(stored);
    // The cell keeps the text rather than a double, so displayText shows exactly what was stored.
    place(row, column) = {std::uint16_t(column), CellKind::Number, std::uint8_t(stored.size()), at};
}

void CellStore::setStringNumber(int row, int column, std::uint32_t string) {
    place(row, column) = {std::uint16_t(column), CellKind::Text, 0, string};
}

void CellStore::setText(int row, int column, QStringView text) {
    setStringNumber(row, column, m_strings->append(text));
}

void CellStore::setBoolean(int row, int column, bool value) {
    place(row, column) = {std::uint16_t(column), CellKind::Boolean, 0, value ? 1u : 0u};
}

void CellStore::setError(int row, int column, QStringView code) {
    code = code.trimmed();
    // Any short ASCII code is kept as an error without checking it against a list. A longer or
    // non-ASCII code becomes a text.
    if (!isShortAscii(code)) {
        setText(row, column, code);
        return;
    }
    const std::uint32_t at = storeShort(code);
    place(row, column) = {std::uint16_t(column), CellKind::Error, std::uint8_t(code.size()), at};
}

void CellStore::clear(int row, int column) {
    auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                               [](const Row& r, int i) { return r.index < i; });
    if (at == m_rows.end() || at->index != row)
        return;
    // Removing a row's last cell drops the row, so every kept row holds at least one cell and
    // isEmpty, firstRow and lastRow stay right.
    std::erase_if(at->cells, [column](const Cell& c) { return c.column == column; });
    if (at->cells.empty())
        m_rows.erase(at);
}

std::size_t CellStore::cellCount() const {
    std::size_t count = 0;
    for (const Row& row : m_rows)
        count += row.cells.size();
    return count;
}

std::span<const CellStore::Row> CellStore::rows(int first, int last) const {
    // The first search finds the first row at or after first; the second finds the first row after
    // last. When last < first, the end lands on begin and the span is empty. The span points into
    // m_rows and is valid only until the store changes.
    auto begin = std::lower_bound(m_rows.begin(), m_rows.end(), first,
                                  [](const Row& r, int i) { return r.index < i; });
    auto end = std::upper_bound(begin, m_rows.end(), last,
                                [](int i, const Row& r) { return i < r.index; });
    return {begin, end};
}

const Cell* CellStore::find(int row, int column) const {
    std::span<const Row> found = rows(row, row);
    if (found.empty())
        return nullptr;
    const std::vector<Cell>& cells = found.front().cells;
    auto cell = std::lower_bound(cells.begin(), cells.end(), column,
                                 [](const Cell& c, int i) { return c.column < i; });
    // Null when the row or the column holds no value.
    return cell != cells.end() && cell->column == column ? &*cell : nullptr;
}

QString CellStore::displayText(const Cell& cell) const {
    switch (cell.kind) {
    case CellKind::Text:
        return m_strings->at(cell.payload).toString();
    case CellKind::Boolean:
        return cell.payload ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Number:
    case CellKind::Error:
        // Reads length bytes at the payload's offset in the shared buffer.
        return QString::fromLatin1(m_shortTexts.data() + cell.payload, cell.length);
    }
    // Reached only for a kind value outside the enumeration.
    return {};
}

} // namespace tamblor::sheets
