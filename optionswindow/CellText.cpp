/*
 * Checks and normalises the cell and column texts typed into the options window. Each text is
 * trimmed, upper-cased and matched against a pattern, and its column letters are converted to a
 * number to keep them within XFD.
 */
#include "optionswindow/CellText.h"

#include <QRegularExpression>

namespace tamblor::optionswindow {

namespace {
constexpr int kLastColumn = 16384; // XFD
constexpr qint64 kLastRow = 1048576;

// Reads the letters in base 26 with A as 1, so "AA" is 27 and "XFE" is 16385, one past the last
// column.
int columnNumber(const QString& letters) {
    int number = 0;
    for (QChar c : letters)
        number = number * 26 + (c.unicode() - 'A' + 1);
    return number;
}
} // namespace

std::optional<QString> cellReference(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([A-Z]{1,3})([1-9][0-9]{0,6})$"));
    const QString upper = text.trimmed().toUpper();
    const auto match = form.match(upper);
    if (!match.hasMatch() || columnNumber(match.captured(1)) > kLastColumn ||
        match.captured(2).toLongLong() > kLastRow)
        return std::nullopt;
    return upper;
}

std::optional<QString> columnName(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[A-Z]{1,3}$"));
    const QString upper = text.trimmed().toUpper();
    if (!form.match(upper).hasMatch() || columnNumber(upper) > kLastColumn)
        return std::nullopt;
    return upper;
}

} // namespace tamblor::optionswindow
