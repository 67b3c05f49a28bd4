/*
 * Writes model cells into worksheet XML through pugixml. writeValue rewrites an existing <c>
 * element in place, setting only its reference, its type and its value. rowElement builds a fresh
 * <row> from the model's cells in that row, calls writeValue for each one and serialises the row
 * with print. Every element name carries the worksheet's prefix so that it matches the surrounding
 * markup.
 */
#include "sheets/package/CellXml.h"

#include "sheets/model/SheetModel.h"

namespace tamblor::sheets::cellxml {

namespace {

// Collects pugixml's serialised output in memory so that print can return it as bytes.
struct ByteWriter final : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

// Uses fifteen significant digits in 'g' form, so a height of 20 prints as "20" with no trailing
// zeros.
QByteArray number(double value) {
    return QByteArray::number(value, 'g', 15);
}

// Removes every child element and the type attribute t, so the style and other attributes of the
// cell stay as they were.
void removeContent(pugi::xml_node c) {
    while (pugi::xml_node child = c.first_child())
        c.remove_child(child);
    c.remove_attribute("t");
}

void setAttribute(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute attribute = node.attribute(name);
    (attribute ? attribute : node.append_attribute(name)).set_value(value);
}

} // namespace

// Uses base-26 letters with no zero digit. Column 27 gives n = 28 and the letter B from 27 % 26;
// then n = 1 gives A, so row 0 reads "AB1".
QByteArray cellName(int row, int column) {
    QByteArray letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(char('A' + (n - 1) % 26));
    return letters + QByteArray::number(row + 1);
}

void writeValue(pugi::xml_node c, const SheetModel& sheet, int row, int column,
                const QByteArray& prefix) {
    removeContent(c);
    setAttribute(c, "r", cellName(row, column).constData());
    const CellStore& cells = sheet.cells();
    const Cell* cell = cells.find(row, column);
    // A cell that the model does not hold stays as a bare <c> with its reference and its style.
    if (!cell)
        return;
    const QByteArray shown = cells.displayText(*cell).toUtf8();
    switch (cell->kind) {
    case CellKind::Number:
        c.append_child((prefix + "v").constData()).text().set(shown.constData());
        return;
    case CellKind::Boolean:
        setAttribute(c, "t", "b");
        // Booleans are written from the payload as 1 or 0, not from the displayed text.
        c.append_child((prefix + "v").constData()).text().set(cell->payload ? "1" : "0");
        return;
    case CellKind::Error:
        setAttribute(c, "t", "e");
        c.append_child((prefix + "v").constData()).text().set(shown.constData());
        return;
    case CellKind::Text: {
        setAttribute(c, "t", "inlineStr");
        pugi::xml_node t =
            c.append_child((prefix + "is").constData()).append_child((prefix + "t").constData());
        // Text with leading or trailing spaces is marked xml:space="preserve" so that the spaces
        // survive being read back.
        if (shown.trimmed() != shown)
            t.append_attribute("xml:space").set_value("preserve");
        t.text().set(shown.constData());
        return;
    }
    }
}

QByteArray rowElement(const SheetModel& sheet, int row, bool height, const QByteArray& prefix) {
    pugi::xml_document document;
    pugi::xml_node element = document.append_child((prefix + "row").constData());
    element.append_attribute("r").set_value(row + 1);
    if (height) {
        const double points = sheet.rowHeight(row);
        element.append_attribute("ht").set_value(number(points).constData());
        // A height of zero points is also marked hidden.
        if (points == 0)
            element.append_attribute("hidden").set_value("1");
        element.append_attribute("customHeight").set_value("1");
    }
    for (const CellStore::Row& cells : sheet.cells().rows(row, row)) {
        for (const Cell& cell : cells.cells)
            writeValue(element.append_child((prefix + "c").constData()), sheet, row, cell.column,
                       prefix);
    }
    return print(element);
}

QByteArray print(const pugi::xml_node& node) {
    ByteWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

} // namespace tamblor::sheets::cellxml
