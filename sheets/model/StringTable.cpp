/*
 * Packs texts end to end in one buffer with each text's end offset; appending "ab" then "cde"
 * gives ends 2 and 5, so text 1 is characters 2 to 4.
 */
#include "sheets/model/StringTable.h"

namespace tamblor::sheets {

std::uint32_t StringTable::append(QStringView text) {
    m_characters.append(text);
    m_ends.push_back(std::uint32_t(m_characters.size()));
    return std::uint32_t(m_ends.size() - 1);
}

QStringView StringTable::at(std::uint32_t number) const {
    if (number >= m_ends.size())
        return {};
    const std::uint32_t begin = number == 0 ? 0 : m_ends[number - 1];
    return QStringView(m_characters).mid(begin, m_ends[number] - begin);
}

} // namespace tamblor::sheets
