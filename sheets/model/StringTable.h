#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace tamblor::sheets {

// The texts of a workbook's cells, each stored once and referred to by its number. An opened
// workbook's shared strings come first, in the file's order, so a cell's shared-string index is
// its number here. All texts lie in one buffer: a string costs its characters and one offset.
class StringTable {
public:
    // Adds the text as the next number and returns that number.
    std::uint32_t append(QStringView text);
    // Empty for a number the table does not hold.
    QStringView at(std::uint32_t number) const;
    std::uint32_t size() const { return std::uint32_t(m_ends.size()); }

private:
    QString m_characters;
    std::vector<std::uint32_t> m_ends;
};

} // namespace tamblor::sheets
