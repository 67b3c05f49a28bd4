/*
 * Rewrites an opened worksheet part for a sheet's edits by splicing bytes, so everything outside
 * the edited elements is kept exactly as read. scan walks the tags once and records the byte
 * ranges of the root, <cols>, <sheetData> and its rows, <hyperlinks> and its links, and
 * <dimension>. editColumns, editRows, addHyperlinks and updateDimension then each add splices
 * measured against that same unchanged buffer, and applySplices joins them in one copy. Only the
 * elements being changed are parsed, as pugixml fragments, and printed back. Splices must not
 * overlap, and those starting at the same byte keep the order they were added in.
 */
#include "sheets/package/SheetEditsXml.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetModel.h"
#include "sheets/package/CellXml.h"
#include "sheets/package/ColumnWidth.h"
#include "sheets/package/PackageTypes.h"
#include "sheets/package/XmlPart.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace tamblor::sheets::sheetedits {

namespace {

// Elements that follow <hyperlinks> in a worksheet, in schema order.
constexpr std::string_view kAfterHyperlinks[] = {
    "printOptions", "pageMargins",      "pageSetup",       "headerFooter",  "rowBreaks",
    "colBreaks",    "customProperties", "cellWatches",     "ignoredErrors", "smartTags",
    "drawing",      "legacyDrawing",    "legacyDrawingHF", "drawingHF",     "picture",
    "oleObjects",   "controls",         "webPublishItems", "tableParts",    "extLst"};

// Elements that come before <cols>: when a sheet has none, it goes before the first other one.
constexpr std::string_view kBeforeCols[] = {"sheetPr", "dimension", "sheetViews", "sheetFormatPr"};

// Whitespace-only text nodes are kept rather than dropped, so text made only of spaces survives
// parsing a fragment.
constexpr unsigned kFragmentFlags = pugi::parse_default | pugi::parse_ws_pcdata;

// The prefix with its colon, "x:" for "x:sheetData", or empty; new elements are named with it so
// they match the prefix the sheet already uses.
QByteArray prefixOf(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? QByteArray()
                                           : QByteArray(name.data(), qsizetype(colon) + 1);
}

[[noreturn]] void damaged(const QString& partName) {
    throw ModelError(QStringLiteral("The part \"%1\" of the file is damaged: it is no worksheet.")
                         .arg(partName));
}

// One replacement of bytes [begin, end).
struct Splice {
    // A range whose begin equals its end inserts; an empty `with` deletes.
    qsizetype begin, end;
    QByteArray with;
};

// Splices are sorted by start, and the original bytes between them are copied through: for a
// 30-byte buffer and one splice [10, 20) with "X", the result is bytes 0 to 9, "X", then bytes 20
// to 29. The sort is stable, so an insertion added before a replacement at the same offset lands
// first, as with the new rows editRows puts ahead of an existing one.
QByteArray applySplices(const QByteArray& bytes, std::vector<Splice> splices) {
    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice& a, const Splice& b) { return a.begin < b.begin; });
    QByteArray out;
    out.reserve(bytes.size() + 4096);
    qsizetype at = 0;
    for (const Splice& s : splices) {
        out.append(bytes.constData() + at, s.begin - at);
        out.append(s.with);
        at = s.end;
    }
    out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}

// Parses one element's markup on its own (prefixes need no declaration in pugixml).
std::unique_ptr<pugi::xml_document> fragment(const QByteArray& bytes, qsizetype begin,
                                             qsizetype end, const QString& partName) {
    // Any parse failure of the range is reported as a damaged worksheet.
    auto document = std::make_unique<pugi::xml_document>();
    if (!document->load_buffer(bytes.constData() + begin, size_t(end - begin), kFragmentFlags,
                               pugi::encoding_utf8))
        damaged(partName);
    return document;
}

// The top-level parts of the sheet that the edits touch.
struct Layout {
    // Each start and end pair marks the first such element at its depth; an element written
    // self-closed has the same tag for both.
    std::optional<xml::Tag> root, rootEnd;
    std::optional<xml::Tag> cols, colsEnd;
    std::optional<xml::Tag> sheetData, sheetDataEnd;
    std::optional<xml::Tag> hyperlinks, hyperlinksEnd;
    // firstAfterCols is the first top-level element not allowed before <cols>, and
    // firstAfterHyperlinks is the first one listed as following <hyperlinks>; they are where a
    // missing <cols> or <hyperlinks> is inserted.
    std::optional<xml::Tag> firstAfterCols, firstAfterHyperlinks;
    std::optional<xml::Tag> dimension;
    struct RowElement {
        // 1-based, as in the file's r attribute; begin and end cover the whole element, from start
        // tag to end tag.
        int number;
        qsizetype begin, end;
    };
    std::vector<RowElement> rows;
    // The sheet's own links, by the cell or range they are on.
    struct LinkTag {
        // Empty when the link has no ref attribute.
        QByteArray ref;
        qsizetype begin, end;
    };
    std::vector<LinkTag> links;
};

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of a start tag's attribute, however the markup spaces it (a newline or a tab before
// the name, spaces around "=", either quote).
std::optional<std::string_view> attributeOf(std::string_view tag, std::string_view name) {
    // A match counts only after whitespace, so looking for "r" in <row r="3" spans="1:2"> skips
    // the "r" of "row", and an "xr:r" is skipped alike.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !isXmlSpace(tag[at - 1]))
            continue;
        size_t i = at + name.size();
        while (i < tag.size() && isXmlSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && isXmlSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            continue;
        const size_t close = tag.find(tag[i], i + 1);
        // A value without its closing quote gives none rather than running on to the tag's end.
        if (close == std::string_view::npos)
            return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// One pass over the tags, tracking depth: depth 1 is the root, depth 2 its children, and depth 3
// the rows and links, which are taken only while inside the first <sheetData> and the first
// <hyperlinks>.
Layout scan(const QByteArray& bytes) {
    Layout layout;
    std::optional<Layout::RowElement> open;
    int lastRow = 0;
    xml::forEachTag(bytes, [&](const xml::Tag& tag) {
        const std::string_view local = xml::localPart(tag.name);
        if (tag.depth == 1) {
            (tag.start ? layout.root : layout.rootEnd) = tag;
        } else if (tag.depth == 2) {
            // Only the first element of a name is marked; its end is the first end tag of that
            // name after it, or the start tag itself when it is self-closed.
            auto mark = [&](std::optional<xml::Tag>& start, std::optional<xml::Tag>& end) {
                if (tag.start && !start) {
                    start = tag;
                    if (tag.empty)
                        end = tag;
                } else if (!tag.start && start && !end) {
                    end = tag;
                }
            };
            if (local == "dimension" && tag.start && !layout.dimension)
                layout.dimension = tag;
            if (local == "cols")
                mark(layout.cols, layout.colsEnd);
            else if (local == "sheetData")
                mark(layout.sheetData, layout.sheetDataEnd);
            else if (local == "hyperlinks")
                mark(layout.hyperlinks, layout.hyperlinksEnd);
            // Any top-level start tag not in kBeforeCols qualifies, <sheetData> included, so in a
            // valid layout this is at the latest <sheetData>.
            if (tag.start && !layout.firstAfterCols &&
                std::find(std::begin(kBeforeCols), std::end(kBeforeCols), local) ==
                    std::end(kBeforeCols))
                layout.firstAfterCols = tag;
            if (tag.start && !layout.firstAfterHyperlinks &&
                std::find(std::begin(kAfterHyperlinks), std::end(kAfterHyperlinks), local) !=
                    std::end(kAfterHyperlinks))
                layout.firstAfterHyperlinks = tag;
        } else if (tag.depth == 3 && local == "hyperlink" && layout.hyperlinks &&
                   !layout.hyperlinksEnd) {
            if (tag.start) {
                const std::string_view text(bytes.constData() + tag.begin,
                                            size_t(tag.end - tag.begin));
                const auto ref = attributeOf(text, "ref");
                layout.links.push_back(
                    {ref ? QByteArray(ref->data(), qsizetype(ref->size())) : QByteArray(),
                     tag.begin, tag.end});
            } else if (!layout.links.empty()) {
                // The end tag of a link that has content stretches the last link's range to
                // include it, so removing the range removes the whole element.
                layout.links.back().end = tag.end;
            }
        } else if (tag.depth == 3 && local == "row" && layout.sheetData && !layout.sheetDataEnd) {
            if (tag.start) {
                // A row without a number follows the one before it.
                int number = lastRow + 1;
                const std::string_view text(bytes.constData() + tag.begin,
                                            size_t(tag.end - tag.begin));
                if (const auto given = attributeOf(text, "r"))
                    number = std::atoi(std::string(*given).c_str());
                // lastRow follows the numbers as read, so a row without a number that comes after
                // r="7" is taken as 8.
                lastRow = number;
                open = Layout::RowElement{number, tag.begin, tag.end};
                if (tag.empty) {
                    layout.rows.push_back(*open);
                    open.reset();
                }
            } else if (open) {
                open->end = tag.end;
                layout.rows.push_back(*open);
                open.reset();
            }
        }
        return true;
    });
    // A part without a closed root, with a self-closed root, or without a complete <sheetData>
    // loses its root mark, which apply reports as damaged.
    if (!layout.root || !layout.rootEnd || layout.root->empty || !layout.sheetData ||
        !layout.sheetDataEnd)
        layout.root.reset();
    return layout;
}

// The column of a cell element: from its reference, else one after the cell before it.
int columnOf(const pugi::xml_node& c, int before) {
    // The letters of "C5" give 3, returned 0-based as 2; a reference without leading capital
    // letters, or none at all, takes the column after the previous cell, -1 + 1 = 0 for a first
    // cell.
    const char* reference = c.attribute("r").value();
    int column = 0, i = 0;
    while (reference[i] >= 'A' && reference[i] <= 'Z')
        column = column * 26 + (reference[i++] - 'A' + 1);
    return i == 0 ? before + 1 : column - 1;
}

// Only the row element is parsed and rebuilt: its height attributes when the row's height was
// edited, and each edited column's cell, found or inserted in column order and given the model's
// value.
QByteArray editedRow(const QByteArray& bytes, const Layout::RowElement& element,
                     const SheetModel& sheet, const std::set<int>& columns, bool height,
                     const QByteArray& prefix, const QString& partName) {
    auto document = fragment(bytes, element.begin, element.end, partName);
    pugi::xml_node row = document->document_element();
    const int index = element.number - 1;
    if (height) {
        const double points = sheet.rowHeight(index);
        auto set = [&](const char* name, const QByteArray& value) {
            pugi::xml_attribute a = row.attribute(name);
            (a ? a : row.append_attribute(name)).set_value(value.constData());
        };
        set("ht", QByteArray::number(points, 'g', 15));
        set("customHeight", "1");
        // A height above zero clears hidden; zero or less sets it, and the height is still
        // written.
        if (points > 0)
            row.remove_attribute("hidden");
        else
            set("hidden", "1");
    }
    if (!columns.empty())
        row.remove_attribute("spans"); // optional, and no longer right
    // Cells by 0-based column, sorted, so upper_bound finds the first cell to the right of a new
    // one, and inserting before that cell keeps the row in column order.
    std::map<int, pugi::xml_node> byColumn;
    int column = -1;
    for (pugi::xml_node c : row.children()) {
        if (c.type() != pugi::node_element || !xml::is(c, "c"))
            continue;
        column = columnOf(c, column);
        byColumn[column] = c;
    }
    for (int edited : columns) {
        pugi::xml_node c;
        if (auto found = byColumn.find(edited); found != byColumn.end()) {
            c = found->second;
            c.remove_attribute("cm"); // cell metadata of a formula that is gone
            c.remove_attribute("vm");
        } else {
            auto after = byColumn.upper_bound(edited);
            c = after == byColumn.end()
                    ? row.append_child((prefix + "c").constData())
                    : row.insert_child_before((prefix + "c").constData(), after->second);
            // Recording the new cell lets a later, larger edited column be placed after it.
            byColumn[edited] = c;
        }
        cellxml::writeValue(c, sheet, index, edited, prefix);
    }
    return cellxml::print(row);
}

// Merges the edited rows, sorted by 0-based index, with the row elements in file order, which must
// rise. An edited row found in the file is rebuilt by editedRow, and one that is missing is made
// fresh and inserted before the first element with a larger number; any left after the last
// element go at the end of <sheetData>. With edits on rows 2 and 5 and elements r="3" and r="7",
// r="3" is rebuilt and a fresh row 5 goes before r="7".
void editRows(const QByteArray& bytes, const Layout& layout, const SheetModel& sheet,
              std::vector<Splice>& splices, const QString& partName) {
    const SheetEdits& edits = sheet.edits();
    std::map<int, std::set<int>> rows; // 0-based row -> edited columns
    // A row whose height changed enters with no columns, so only its attributes are rewritten.
    for (int row : edits.rowHeights)
        rows[row];
    for (const auto& [row, column] : edits.cells)
        rows[row].insert(column);
    if (rows.empty())
        return;
    const QByteArray prefix = prefixOf(layout.sheetData->name);
    auto fresh = [&](int row) {
        return cellxml::rowElement(sheet, row, edits.rowHeights.count(row) > 0, prefix);
    };
    auto next = rows.begin();
    for (const Layout::RowElement& element : layout.rows) {
        QByteArray before;
        for (; next != rows.end() && next->first < element.number - 1; ++next)
            before += fresh(next->first);
        if (!before.isEmpty())
            splices.push_back({element.begin, element.begin, before});
        if (next != rows.end() && next->first == element.number - 1) {
            splices.push_back(
                {element.begin, element.end,
                 editedRow(bytes, element, sheet, next->second,
                           edits.rowHeights.count(next->first) > 0, prefix, partName)});
            ++next;
        }
    }
    QByteArray rest;
    for (; next != rows.end(); ++next)
        rest += fresh(next->first);
    if (rest.isEmpty())
        return;
    // A self-closed <sheetData/> is rewritten as a start tag, the new rows and an end tag under
    // the same name.
    if (layout.sheetData->empty) {
        const QByteArray name(layout.sheetData->name.data(),
                              qsizetype(layout.sheetData->name.size()));
        QByteArray open =
            bytes.mid(layout.sheetData->begin, layout.sheetData->end - layout.sheetData->begin);
        open.chop(2); // "/>"
        splices.push_back({layout.sheetData->begin, layout.sheetData->end,
                           open + ">" + rest + "</" + name + ">"});
    } else {
        splices.push_back({layout.sheetDataEnd->begin, layout.sheetDataEnd->begin, rest});
    }
}

// The width is written in the units columnwidth::fromPoints converts to; a width of zero or less
// also hides the column.
void setWidth(pugi::xml_node col, double points) {
    auto set = [&](const char* name, const QByteArray& value) {
        pugi::xml_attribute a = col.attribute(name);
        (a ? a : col.append_attribute(name)).set_value(value.constData());
    };
    set("width", QByteArray::number(columnwidth::fromPoints(points), 'g', 15));
    set("customWidth", "1");
    if (points > 0)
        col.remove_attribute("hidden");
    else
        set("hidden", "1");
}

// One column's width in a <cols> element, splitting the <col> range that holds it.
void editColumn(pugi::xml_node cols, int column, double points, const QByteArray& prefix) {
    // The <col> elements must be in rising, non-overlapping min..max order. A column in a gap gets
    // its own <col> before the next range, and one inside a range splits it: editing column number
    // 4 in min=2 max=6 leaves copies 2..3 and 5..6 with the old settings around a new 4..4. A
    // column past every range is appended.
    const int number = column + 1;
    for (pugi::xml_node col : cols.children()) {
        if (col.type() != pugi::node_element || !xml::is(col, "col"))
            continue;
        const int min = col.attribute("min").as_int(), max = col.attribute("max").as_int();
        if (number > max)
            continue;
        if (number < min) {
            pugi::xml_node added = cols.insert_child_before((prefix + "col").constData(), col);
            added.append_attribute("min").set_value(number);
            added.append_attribute("max").set_value(number);
            setWidth(added, points);
            return;
        }
        if (min < number) {
            pugi::xml_node head = cols.insert_copy_before(col, col);
            head.attribute("max").set_value(number - 1);
        }
        if (number < max) {
            pugi::xml_node tail = cols.insert_copy_after(col, col);
            tail.attribute("min").set_value(number + 1);
        }
        col.attribute("min").set_value(number);
        col.attribute("max").set_value(number);
        setWidth(col, points);
        return;
    }
    pugi::xml_node added = cols.append_child((prefix + "col").constData());
    added.append_attribute("min").set_value(number);
    added.append_attribute("max").set_value(number);
    setWidth(added, points);
}

// An existing <cols> is parsed and replaced whole. Otherwise one is built in `made`, which owns it
// until it is printed, and inserted before the first element that comes after <cols>, falling back
// to <sheetData>.
void editColumns(const QByteArray& bytes, const Layout& layout, const SheetModel& sheet,
                 std::vector<Splice>& splices, const QString& partName) {
    const std::set<int>& columns = sheet.edits().columnWidths;
    if (columns.empty())
        return;
    const QByteArray prefix = prefixOf(layout.sheetData->name);
    pugi::xml_document made;
    std::unique_ptr<pugi::xml_document> read;
    pugi::xml_node cols;
    if (layout.cols) {
        read = fragment(bytes, layout.cols->begin, layout.colsEnd->end, partName);
        cols = read->document_element();
    } else {
        cols = made.append_child((prefix + "cols").constData());
    }
    for (int column : columns)
        editColumn(cols, column, sheet.columnWidth(column), prefix);
    const QByteArray markup = cellxml::print(cols);
    if (layout.cols)
        splices.push_back({layout.cols->begin, layout.colsEnd->end, markup});
    else {
        const qsizetype at =
            layout.firstAfterCols ? layout.firstAfterCols->begin : layout.sheetData->begin;
        splices.push_back({at, at, markup});
    }
}

// The prefix of the relationships namespace on the root, with a declaration to add when the
// root has none.
std::pair<QByteArray, QByteArray> relationshipsPrefix(const QByteArray& bytes,
                                                      const xml::Tag& root) {
    // For a root that declares xmlns:r="...", the prefix is the text between "xmlns:" and the "="
    // before the URI's quote. Without the URI, "r" is used, or "r1", "r2" and on when that prefix
    // is already declared, together with the declaration to add.
    const QByteArray tag = bytes.mid(root.begin, root.end - root.begin);
    const QByteArray uri = QByteArray("\"") + types::kRelationshipsNamespace + "\"";
    qsizetype at = tag.indexOf(uri);
    if (at > 0) {
        const qsizetype xmlns = tag.lastIndexOf("xmlns:", at);
        if (xmlns >= 0)
            return {tag.mid(xmlns + 6, at - 1 - (xmlns + 6)).trimmed(), QByteArray()};
    }
    QByteArray r = "r";
    for (int n = 1; tag.contains(" xmlns:" + r + "="); ++n)
        r = "r" + QByteArray::number(n);
    return {r, " xmlns:" + r + "=" + uri};
}

void addHyperlinks(const QByteArray& bytes, const Layout& layout,
                   const std::vector<LinkElement>& links, std::vector<Splice>& splices) {
    if (links.empty())
        return;
    const QByteArray prefix = prefixOf(layout.sheetData->name);
    const auto [r, declaration] = relationshipsPrefix(bytes, *layout.root);
    QByteArray elements;
    for (const LinkElement& link : links) {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child((prefix + "hyperlink").constData());
        element.append_attribute("ref").set_value(link.cell.constData());
        element.append_attribute((r + ":id").constData())
            .set_value(link.relationshipId.toUtf8().constData());
        elements += cellxml::print(element);
    }
    if (!declaration.isEmpty()) {
        // The declaration goes right after "<" and the root's name, ahead of its existing
        // attributes.
        const qsizetype at = layout.root->begin + 1 + qsizetype(layout.root->name.size());
        splices.push_back({at, at, declaration});
    }
    // A cell holds one link: the one it had before goes.
    for (const Layout::LinkTag& existing : layout.links) {
        for (const LinkElement& link : links) {
            // References are compared whole and case-insensitively, so a link on a range goes only
            // when the range matches exactly.
            if (existing.ref.compare(link.cell, Qt::CaseInsensitive) == 0) {
                splices.push_back({existing.begin, existing.end, QByteArray()});
                break;
            }
        }
    }
    // New links go inside an open <hyperlinks> before its end tag, replace an empty <hyperlinks/>,
    // or form a new list placed before the first element the schema puts after it, or else before
    // the root's end.
    if (layout.hyperlinks && !layout.hyperlinks->empty) {
        splices.push_back({layout.hyperlinksEnd->begin, layout.hyperlinksEnd->begin, elements});
        return;
    }
    const QByteArray list = "<" + prefix + "hyperlinks>" + elements + "</" + prefix + "hyperlinks>";
    if (layout.hyperlinks) // an empty <hyperlinks/>
        splices.push_back({layout.hyperlinks->begin, layout.hyperlinks->end, list});
    else {
        const qsizetype at = layout.firstAfterHyperlinks ? layout.firstAfterHyperlinks->begin
                                                         : layout.rootEnd->begin;
        splices.push_back({at, at, list});
    }
}

// A cell name's 0-based row and column ("$C$4": 3, 2); none when it names no cell.
std::optional<std::pair<int, int>> cellOf(std::string_view name) {
    size_t i = 0;
    int column = 0, row = 0;
    if (i < name.size() && name[i] == '$')
        ++i;
    const size_t letters = i;
    // The caps on column and row stop the sums before int can overflow; any letters or digits left
    // unread then fail the later checks.
    for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z' && column <= 16384; ++i)
        column = column * 26 + (name[i] - 'A' + 1);
    if (i == letters)
        return std::nullopt;
    if (i < name.size() && name[i] == '$')
        ++i;
    const size_t digits = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && row <= 1048576; ++i)
        row = row * 10 + (name[i] - '0');
    // No digits, trailing text, or a row of 0 mean that no cell is named.
    if (i == digits || i != name.size() || row == 0)
        return std::nullopt;
    return std::pair{row - 1, column - 1};
}

// Columns count in base 26 with no zero digit: column 0 is "A", 25 is "Z", 26 is "AA"; row 3 with
// column 27 gives "AB4".
QByteArray nameOf(int row, int column) {
    QByteArray letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(char('A' + (n - 1) % 26));
    return letters + QByteArray::number(row + 1);
}

// The <dimension> grows to take in the cells given a value; one that cannot be read is left.
void updateDimension(const QByteArray& bytes, const Layout& layout, const SheetModel& sheet,
                     std::vector<Splice>& splices) {
    if (!layout.dimension)
        return;
    const std::string_view tag(bytes.constData() + layout.dimension->begin,
                               size_t(layout.dimension->end - layout.dimension->begin));
    const auto ref = attributeOf(tag, "ref");
    if (!ref)
        return;
    // The ref is one cell or a range such as "A1:D9"; a single cell serves as both corners.
    const size_t colon = ref->find(':');
    const auto first = cellOf(ref->substr(0, colon));
    const auto last = colon == std::string_view::npos ? first : cellOf(ref->substr(colon + 1));
    if (!first || !last)
        return;
    int top = first->first, left = first->second, bottom = last->first, right = last->second;
    // An empty sheet says "A1".
    bool any = colon != std::string_view::npos || top != 0 || left != 0 ||
               sheet.cells().find(0, 0) != nullptr;
    bool grown = false;
    // `any` is false only for a bare "A1" with no cell there, the empty sheet; then the first
    // edited cell that holds a value becomes the whole box instead of being joined to A1. Only
    // edited cells that now hold a value count, so cleared ones never shrink the box.
    for (const auto& [row, column] : sheet.edits().cells) {
        if (!sheet.cells().find(row, column))
            continue;
        if (!any) {
            top = bottom = row;
            left = right = column;
            any = grown = true;
            continue;
        }
        if (row < top || row > bottom || column < left || column > right)
            grown = true;
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, column);
        right = std::max(right, column);
    }
    if (!grown)
        return;
    // Only the ref value's bytes are replaced; it is written as a single cell when top equals
    // bottom and left equals right, e.g. 3, 3, 2, 2 gives "C4".
    QByteArray value = nameOf(top, left);
    if (top != bottom || left != right)
        value += ':' + nameOf(bottom, right);
    // ref views into bytes, so its offset is a pointer difference.
    const qsizetype at = ref->data() - bytes.constData();
    splices.push_back({at, at + qsizetype(ref->size()), value});
}

// Either byte-order mark marks the part as UTF-16; a part without a mark is taken as UTF-8.
bool isUtf16(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// A part in UTF-16 becomes UTF-8 first, its declaration saying so.
QByteArray asUtf8(const QByteArray& bytes, const QString& partName) {
    if (!isUtf16(bytes))
        return bytes;
    // scan's offsets are byte positions in UTF-8, so a UTF-16 part is parsed and written back
    // first, with only the declaration's encoding attribute changed, and only when it has one.
    auto document = xml::parse(bytes, partName);
    for (pugi::xml_node node : document->children()) {
        if (node.type() == pugi::node_declaration) {
            if (pugi::xml_attribute encoding = node.attribute("encoding"))
                encoding.set_value("UTF-8");
        }
    }
    return xml::serialize(*document);
}

} // namespace

// When the sheet has no edits, the original bytes come back as they are, without the links.
// Otherwise every step measures against the same converted bytes. editColumns runs first, so a
// <cols> it inserts ahead of <sheetData> stays before a self-closed <sheetData/> that editRows
// rewrites from the same offset.
QByteArray apply(const QByteArray& original, const SheetModel& sheet,
                 const std::vector<LinkElement>& links, const QString& partName) {
    if (sheet.edits().empty())
        return original;
    const QByteArray bytes = asUtf8(original, partName);
    const Layout layout = scan(bytes);
    if (!layout.root)
        damaged(partName);
    std::vector<Splice> splices;
    editColumns(bytes, layout, sheet, splices, partName);
    editRows(bytes, layout, sheet, splices, partName);
    addHyperlinks(bytes, layout, links, splices);
    updateDimension(bytes, layout, sheet, splices);
    return applySplices(bytes, std::move(splices));
}

} // namespace tamblor::sheets::sheetedits
