/*
 * Parses A1-style text into a 0-based row and column, and a pair of such corners into a block
 * ordered top-left to bottom-right. Bad input yields nullopt rather than an exception.
 */
#include "sheets/protocol/CellReference.h"

#include <algorithm>

namespace tamblor::sheets::protocol {

namespace {
constexpr int kColumns = 16384;
constexpr int kRows = 1048576;
} // namespace

std::optional<CellReference> parseCellReference(const QString& text) {
    qsizetype i = 0;
    const auto skipDollar = [&] {
        if (i < text.size() && text[i] == QLatin1Char('$'))
            ++i;
    };
    skipDollar();
    qint64 column = 0;
    const qsizetype lettersStart = i;
    // Letters are read in bijective base 26: "AB" is 1*26+2 = 28, which is column index 27. Only
    // ASCII letters count; any other character ends the letters.
    for (; i < text.size() && text[i].isLetter() && text[i].unicode() < 128; ++i) {
        column = column * 26 + (text[i].toUpper().unicode() - 'A' + 1);
        // Checked after every letter, so a long run of letters stops early instead of overflowing.
        if (column > kColumns)
            return std::nullopt;
    }
    if (i == lettersStart)
        return std::nullopt;
    skipDollar();
    qint64 row = 0;
    const qsizetype digitsStart = i;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        row = row * 10 + (text[i].unicode() - '0');
        if (row > kRows)
            return std::nullopt;
    }
    // The digits must end the text, and row 0 names no cell, so "A0" and "A1x" both fail.
    if (i == digitsStart || i != text.size() || row == 0)
        return std::nullopt;
    return CellReference{int(row - 1), int(column - 1)};
}

std::optional<BlockReference> parseBlockReference(const QString& text) {
    // Only the first colon splits the text; a second colon stays in the right half, which then
    // fails to parse.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const auto first = parseCellReference(colon < 0 ? text : text.left(colon));
    const auto last = colon < 0 ? first : parseCellReference(text.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    // Corners are sorted on each axis, so "C9:A2" and "A9:C2" both give rows 1-8 and columns 0-2.
    return BlockReference{{std::min(first->row, last->row), std::min(first->column, last->column)},
                          {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

} // namespace tamblor::sheets::protocol
