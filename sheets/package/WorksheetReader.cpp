/*
 * Fills a SheetModel from a worksheet part in one forward pass over an XmlStream. readInto walks
 * the root's children and hands each known element to a reader that consumes its subtree:
 * readFormat, readColumns, readView, or readRows (which calls readRow, which calls readCell). Each
 * nested reader notes its element's depth on entry and loops until an end tag shallower than that,
 * skipping everything but its direct children. Rows and cells without a reference take the index
 * after the one before them, and a row number out of range throws ModelError.
 */
#include "sheets/package/WorksheetReader.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetModel.h"
#include "sheets/model/Units.h"
#include "sheets/package/ColumnWidth.h"
#include "sheets/package/XmlStream.h"

#include <algorithm>
#include <optional>

namespace tamblor::sheets {

namespace {

// Upper bound for the default and per-row heights read from the part; larger values are clamped to
// it.
constexpr double kMaxRowHeight = 409.5;

using namespace Qt::Literals::StringLiterals;

// The column of a reference's letters ("B3" -> 1) and where its digits begin; nothing when it
// has no letters or too many.
std::optional<std::pair<int, qsizetype>> columnOf(QStringView reference) {
    int column = 0;
    qsizetype i = 0;
    // Letters are read as base 26 with A = 1: "AA" gives 1*26 + 1 = 27, returned as index 26. The
    // loop stops once the value passes kMaxColumns, so a long run of letters cannot overflow, and
    // digits are not checked here.
    while (i < reference.size() && reference[i].isLetter() && column <= units::kMaxColumns)
        column = column * 26 + (reference[i++].toUpper().unicode() - 'A' + 1);
    // No letters, or a value beyond kMaxColumns, gives nothing.
    if (i == 0 || column > units::kMaxColumns)
        return std::nullopt;
    return std::pair{column - 1, i};
}

// "B3" -> row 2, column 1; nothing for anything else.
std::optional<CellAddress> parseCell(QStringView reference) {
    auto column = columnOf(reference);
    if (!column)
        return std::nullopt;
    bool ok = false;
    const qsizetype digits = column->second;
    const int row = reference.mid(digits).toInt(&ok);
    // A digit must follow the letters directly, so "B" and "B+3" are refused even where toInt
    // would accept the rest. Rows are 1-based in the text and 0-based in the result.
    if (!ok || digits == reference.size() || !reference[digits].isDigit() || row < 1 ||
        row > units::kMaxRows)
        return std::nullopt;
    return CellAddress{row - 1, column->first};
}

} // namespace

WorksheetReader::WorksheetReader(const QByteArray& bytes, QString partName)
    : m_partName(partName), m_xml(std::make_unique<XmlStream>(bytes, std::move(partName))) {}

WorksheetReader::~WorksheetReader() = default;

QString WorksheetReader::readInto(SheetModel& sheet) {
    QString drawingId;
    bool viewRead = false;
    while (m_xml->next()) {
        // Only direct children of the root are dispatched, and each reader below consumes its own
        // subtree.
        if (!m_xml->isStart() || m_xml->depth() != 2)
            continue;
        const QLatin1StringView name = m_xml->name();
        if (name == "sheetFormatPr"_L1)
            readFormat(sheet);
        else if (name == "cols"_L1)
            readColumns(sheet);
        else if (name == "sheetData"_L1)
            readRows(sheet);
        else if (name == "sheetViews"_L1 && !viewRead) {
            readView(sheet);
            viewRead = true;
        } else if (name == "drawing"_L1)
            drawingId = m_xml->attribute("id"_L1);
    }
    return drawingId;
}

void WorksheetReader::readFormat(SheetModel& sheet) {
    bool ok = false;
    if (double width = m_xml->attribute("defaultColWidth"_L1).toDouble(&ok); ok)
        sheet.setDefaultColumnWidth(columnwidth::toPoints(width));
    else if (double base = m_xml->attribute("baseColWidth"_L1).toDouble(&ok); ok)
        sheet.setDefaultColumnWidth(columnwidth::pointsFromBaseWidth(base));
    // Without a readable defaultRowHeight the model's default height stays.
    if (double height = m_xml->attribute("defaultRowHeight"_L1).toDouble(&ok); ok)
        sheet.setDefaultRowHeight(std::clamp(height, 0.0, kMaxRowHeight));
}

void WorksheetReader::readColumns(SheetModel& sheet) {
    const int depth = m_xml->depth();
    while (m_xml->next() && !(m_xml->isEnd() && m_xml->depth() < depth)) {
        if (!m_xml->isStart("col"_L1) || m_xml->depth() != depth + 1)
            continue;
        bool ok = false;
        int first = m_xml->attribute("min"_L1).toInt(&ok);
        // A missing min means column 1. max defaults to min and is raised to min when smaller, so
        // min="3" max="1" becomes column 3 alone; both are capped at kMaxColumns.
        first = std::clamp(ok ? first : 1, 1, units::kMaxColumns);
        int last = m_xml->attribute("max"_L1).toInt(&ok);
        last = std::clamp(ok ? last : first, first, units::kMaxColumns);
        const QString hidden = m_xml->attribute("hidden"_L1);
        // A hidden column is stored with width 0. A missing width converts from 0, and negative
        // results become 0.
        const double points = hidden == "1"_L1 || hidden == "true"_L1
                                  ? 0.0
                                  : columnwidth::toPoints(m_xml->attribute("width"_L1).toDouble());
        // The whole range goes to the model in one call, in 0-based columns.
        sheet.setColumnWidths(first - 1, last - 1, std::max(points, 0.0));
    }
}

void WorksheetReader::readRows(SheetModel& sheet) {
    const int depth = m_xml->depth();
    int row = 0;
    while (m_xml->next() && !(m_xml->isEnd() && m_xml->depth() < depth)) {
        if (!m_xml->isStart("row"_L1) || m_xml->depth() != depth + 1)
            continue;
        bool ok = false;
        const int number = m_xml->attribute("r"_L1).toInt(&ok);
        // A row without r is numbered one past the previous row, starting at 1. An explicit r
        // resets the count, so r="5" followed by two unnumbered rows gives 5, 6 and 7.
        row = ok ? number : row + 1;
        // Numbers out of range, including 0 and negatives, mark the part as damaged.
        if (row < 1 || row > units::kMaxRows)
            throw ModelError(QStringLiteral("The sheet \"%1\" is damaged: it has a row number %2.")
                                 .arg(sheet.name())
                                 .arg(row),
                             ErrorKind::NotAWorkbook);
        const QString hidden = m_xml->attribute("hidden"_L1);
        const double height = m_xml->attribute("ht"_L1).toDouble(&ok);
        // hidden wins over ht, and a row with neither keeps the default height.
        if (hidden == "1"_L1 || hidden == "true"_L1)
            sheet.setRowHeight(row - 1, 0.0);
        else if (ok)
            sheet.setRowHeight(row - 1, std::clamp(height, 0.0, kMaxRowHeight));
        readRow(sheet, row - 1);
    }
}

void WorksheetReader::readRow(SheetModel& sheet, int row) {
    const int depth = m_xml->depth();
    // Starting at -1 puts a first cell without a reference in column 0.
    int column = -1;
    while (m_xml->next() && !(m_xml->isEnd() && m_xml->depth() < depth)) {
        if (!m_xml->isStart("c"_L1) || m_xml->depth() != depth + 1)
            continue;
        // A cell without a reference follows the one before it.
        auto stated = columnOf(m_xml->attribute("r"_L1));
        // Only the letters of r count; the row comes from the enclosing <row>. A reference without
        // letters is treated like a missing one.
        column = stated ? stated->first : column + 1;
        // columnOf never returns a column at or past kMaxColumns, so only counting past the last
        // column reaches skipElement.
        if (column < units::kMaxColumns)
            readCell(sheet, row, column);
        else
            m_xml->skipElement();
    }
}

void WorksheetReader::readCell(SheetModel& sheet, int row, int column) {
    // The type is taken while the stream is still on the <c> start tag, before it moves into the
    // children.
    const QString type = m_xml->attribute("t"_L1);
    const int depth = m_xml->depth();
    std::optional<QString> value;
    while (m_xml->next() && !(m_xml->isEnd() && m_xml->depth() < depth)) {
        if (!m_xml->isStart() || m_xml->depth() != depth + 1)
            continue;
        // <v> holds the value for every type, including a formula's cached result.
        if (m_xml->name() == "v"_L1)
            value = m_xml->elementText();
        else if (m_xml->name() == "is"_L1 && type == "inlineStr"_L1)
            value = m_xml->richText();
        else
            m_xml->skipElement(); // a formula's text: its cached value is what the cell shows
    }
    // Cells with no value or an empty one are not stored.
    if (!value || value->isEmpty())
        return;
    CellStore& cells = sheet.cells();
    if (type == "s"_L1) {
        bool ok = false;
        // Shared strings are stored by index, and an index that is not an unsigned number drops
        // the cell.
        const uint string = value->trimmed().toUInt(&ok);
        if (ok)
            cells.setStringNumber(row, column, string);
    } else if (type == "str"_L1 || type == "inlineStr"_L1 || type == "d"_L1) {
        // Formula strings, inline strings and "d" values are kept as their text.
        cells.setText(row, column, *value);
    } else if (type == "b"_L1) {
        const QString flag = value->trimmed();
        // Only "1" or "true" is true; any other value stores false.
        cells.setBoolean(row, column, flag == "1"_L1 || flag == "true"_L1);
    } else if (type == "e"_L1) {
        cells.setError(row, column, *value);
    } else {
        // Any other type, including a missing t, is a number kept as its stored text.
        cells.setNumber(row, column, *value);
    }
}

// The active cell of the sheet's first view.
void WorksheetReader::readView(SheetModel& sheet) {
    const int depth = m_xml->depth();
    bool inFirstView = false, firstViewSeen = false;
    while (m_xml->next() && !(m_xml->isEnd() && m_xml->depth() < depth)) {
        if (m_xml->isStart("sheetView"_L1) && m_xml->depth() == depth + 1) {
            // Only the first <sheetView> sets inFirstView; later views are walked through without
            // effect.
            inFirstView = !firstViewSeen;
            firstViewSeen = true;
        } else if (inFirstView && m_xml->isStart("selection"_L1) && m_xml->depth() == depth + 2) {
            // A frozen or split sheet keeps a selection per pane; the sheet's own active cell
            // is its top-left pane's.
            const QString pane = m_xml->attribute("pane"_L1);
            // Selections of other panes are skipped, and one without a pane attribute counts as
            // top-left.
            if (!pane.isEmpty() && pane != "topLeft"_L1)
                continue;
            // An unparseable activeCell leaves the active cell as it was, and a later matching
            // selection in the same view replaces an earlier one.
            if (auto cell = parseCell(m_xml->attribute("activeCell"_L1)))
                sheet.setActiveCell(*cell);
        } else if (m_xml->isEnd() && m_xml->depth() == depth) {
            inFirstView = false;
        }
    }
}

} // namespace tamblor::sheets
