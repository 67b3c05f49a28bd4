/*
 * Extracts a sheet's cursor column and row from Calc's semicolon-separated view data string.
 */
#include "engine/calc/ViewData.h"

#include <QRegularExpression>
#include <QStringList>

namespace tamblor::engine::calc {

std::optional<std::pair<int, int>> cursorFromViewData(const QString& data, int sheetIndex) {
    QStringList fields = data.split(QLatin1Char(';'));
    // Fewer than two fields, or a negative index, give no cursor.
    if (fields.size() < 2 || sheetIndex < 0)
        return std::nullopt;
    // After the zoom and the active sheet come tagged settings ("tw:..."), then the sheets.
    fields.remove(0, 2);
    // Every leading field that contains a colon is a tagged setting. The first field without one
    // belongs to sheet 0.
    while (!fields.isEmpty() && fields.front().contains(QLatin1Char(':')))
        fields.removeFirst();
    if (sheetIndex >= fields.size())
        return std::nullopt;
    static const QRegularExpression separator(QStringLiteral("[/+]"));
    // Values in a sheet's field are split on / or +, and the first two are the column and the row:
    // "3/7/0" gives (3, 7).
    const QStringList values = fields.at(sheetIndex).split(separator);
    bool columnOk = false;
    bool rowOk = false;
    const int column = values.value(0).toInt(&columnOk);
    const int row = values.value(1).toInt(&rowOk);
    // A missing or non-numeric value fails toInt, and a negative one is refused too, so either
    // gives no cursor.
    if (!columnOk || !rowOk || column < 0 || row < 0)
        return std::nullopt;
    return std::make_pair(column, row);
}

} // namespace tamblor::engine::calc
