#pragma once

#include "sheets/model/StringTable.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tamblor::sheets {

enum class CellKind : std::uint8_t { Number, Text, Boolean, Error };

// One cell's value in 8 bytes. A number keeps its text exactly as the file stores it ("1.5",
// "1E+20"); texts are numbers in the workbook's string table.
struct Cell {
    std::uint16_t column;
    CellKind kind;
    // The length of a number's or error's text.
    std::uint8_t length;
    // The string number for a text, 0/1 for a boolean, the text's place for a number or error.
    std::uint32_t payload;
};

// The values of one sheet's cells: only rows that hold values are kept, in ascending order, each
// with its cells in ascending column order. Rows are found by binary search, so drawing the
// visible part of a 100,000-row sheet touches only the rows on screen. Setting a value anywhere
// keeps the order, so values can be changed after reading too.
class CellStore {
public:
    struct Row {
        int index;
        std::vector<Cell> cells;
    };

    explicit CellStore(std::shared_ptr<StringTable> strings);

    // The texts of the cells; a workbook's sheets share one table.
    const std::shared_ptr<StringTable>& strings() const { return m_strings; }
    // Moves the cells' texts to another table (a sheet joining a workbook).
    void shareStrings(std::shared_ptr<StringTable> strings);

    // Each replaces what the cell held. A number whose text is no number (or too long) is kept
    // as a text, as stored.
    void setNumber(int row, int column, QStringView stored);
    void setStringNumber(int row, int column, std::uint32_t string);
    void setText(int row, int column, QStringView text);
    void setBoolean(int row, int column, bool value);
    void setError(int row, int column, QStringView code);
    // Empties the cell; a row left without cells is dropped.
    void clear(int row, int column);

    bool isEmpty() const { return m_rows.empty(); }
    std::size_t cellCount() const;
    // The rows with values between first and last (both included).
    std::span<const Row> rows(int first, int last) const;
    const Cell* find(int row, int column) const;
    // The first row that holds a value, -1 when there are none.
    int firstRow() const { return m_rows.empty() ? -1 : m_rows.front().index; }
    // The last row and column that hold a value, -1 when there are none.
    int lastRow() const { return m_rows.empty() ? -1 : m_rows.back().index; }
    int lastColumn() const { return m_lastColumn; }

    // What the cell shows: a number as stored, a text, "TRUE" / "FALSE", an error code.
    QString displayText(const Cell& cell) const;

private:
    Cell& place(int row, int column);
    std::uint32_t storeShort(QStringView text);

    std::shared_ptr<StringTable> m_strings;
    std::vector<Row> m_rows;
    // Numbers' and error codes' texts (ASCII), one after another.
    std::string m_shortTexts;
    int m_lastColumn = -1;
};

} // namespace tamblor::sheets
