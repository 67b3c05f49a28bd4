#include "folderscan/NaturalOrder.h"

#include <algorithm>

namespace tamblor::folderscan {

namespace {

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Compares the digit runs starting at i and j by value; advances both past their runs.
int compareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j) {
    while (i < a.size() && a[i] == QLatin1Char('0') && i + 1 < a.size() && isAsciiDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == QLatin1Char('0') && j + 1 < b.size() && isAsciiDigit(b[j + 1]))
        ++j;
    qsizetype endA = i;
    qsizetype endB = j;
    while (endA < a.size() && isAsciiDigit(a[endA]))
        ++endA;
    while (endB < b.size() && isAsciiDigit(b[endB]))
        ++endB;
    if (endA - i != endB - j)
        return endA - i < endB - j ? -1 : 1;
    for (; i < endA; ++i, ++j) {
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
    }
    return 0;
}

int naturalCompare(const QString& a, const QString& b) {
    // Names in one folder often share a beginning ("img0..."): the walk below starts where they
    // first differ, backed up to the start of a run of digits there. Up to that point both walks
    // would have met the same letters and the same runs of the same lengths, so nothing changes.
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < shorter && a[i] == b[i])
        ++i;
    while (i > 0 && isAsciiDigit(a[i - 1]))
        --i;
    qsizetype j = i;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            if (const int c = compareNumbers(a, i, b, j))
                return c;
            continue;
        }
        const QChar x = foldedCase(a[i]);
        const QChar y = foldedCase(b[j]);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

bool naturalLess(const QString& a, const QString& b) {
    if (const int c = naturalCompare(a, b))
        return c < 0;
    return a < b;
}

} // namespace tamblor::folderscan
