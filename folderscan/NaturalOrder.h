#pragma once

#include <QString>

namespace tamblor::folderscan {

// The order a file manager shows names in: letter case ignored, runs of digits compared by their
// numeric value ("img2" before "img10"). Names equal in that order fall back to a plain
// comparison, so the order is total and listings are deterministic.
bool naturalLess(const QString& a, const QString& b);

// A character with letter case folded away; ASCII, by far the most common, without a table look-up.
inline QChar foldedCase(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    return c.toCaseFolded();
}

} // namespace tamblor::folderscan
