/*
 * Edits a worksheet part's bytes in place for two changes: the first sheet view's tabSelected flag
 * and a <drawing> reference. Each edit finds its tags with xml::forEachTag and reads a start tag's
 * attributes with attributesOf as offsets into that tag. It then splices text into a copy of the
 * bytes, so every other byte stays as it was. Parts that begin with a UTF-16 byte-order mark
 * cannot be scanned as single bytes, so they go through viaTree, which parses, changes and
 * serializes them with pugixml.
 */
#include "sheets/package/SheetPartEdit.h"

#include "sheets/model/ModelError.h"
#include "sheets/package/PackageTypes.h"
#include "sheets/package/XmlPart.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tamblor::sheets::sheetpart {

namespace {

// Elements that follow <drawing> in a worksheet, in schema order.
constexpr std::string_view kAfterDrawing[] = {"legacyDrawing",   "legacyDrawingHF", "drawingHF",
                                              "picture",         "oleObjects",      "controls",
                                              "webPublishItems", "tableParts",      "extLst"};

// Only a byte-order mark marks a part as UTF-16, and either byte order takes the tree path.
bool isUtf16(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// The colon is kept: "x:worksheet" gives "x:" and an unprefixed name gives nothing, so the result
// can go straight before a local name.
QByteArray prefixOf(std::string_view name) {
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? QByteArray()
                                           : QByteArray(name.data(), qsizetype(colon) + 1);
}

struct Attribute {
    std::string_view name;
    // Offsets are relative to the tag's text, not the part, and the range includes the separator
    // before the name, so removing begin..end leaves no doubled space.
    qsizetype begin, end; // from the space before the name to after the closing quote
    std::string_view value;
};

// The attributes of a start tag's text.
std::vector<Attribute> attributesOf(std::string_view tag) {
    std::vector<Attribute> found;
    // Attributes begin after the element name, at its first whitespace, '/' or '>'.
    size_t at = tag.find_first_of(" \t\r\n/>");
    while (at < tag.size()) {
        size_t spaceFrom = at;
        at = tag.find_first_not_of(" \t\r\n", at);
        // A '/' or '>' ends the tag. A missing '=', opening quote or closing quote also ends the
        // scan, and the attributes found before it are kept.
        if (at == std::string_view::npos || tag[at] == '/' || tag[at] == '>')
            break;
        size_t equals = tag.find('=', at);
        if (equals == std::string_view::npos)
            break;
        // The name ends at the last non-space before '=', so "a = 'x'" still gives the name "a".
        size_t nameEnd = tag.find_last_not_of(" \t\r\n", equals - 1) + 1;
        size_t quote = tag.find_first_of("\"'", equals);
        if (quote == std::string_view::npos)
            break;
        // The value ends at the next quote of the same kind, so a double-quoted value may hold
        // single quotes.
        size_t close = tag.find(tag[quote], quote + 1);
        if (close == std::string_view::npos)
            break;
        found.push_back({tag.substr(at, nameEnd - at), qsizetype(spaceFrom), qsizetype(close + 1),
                         tag.substr(quote + 1, close - quote - 1)});
        at = close + 1;
    }
    return found;
}

std::string_view view(const QByteArray& bytes, qsizetype begin, qsizetype end) {
    return std::string_view(bytes.constData() + begin, size_t(end - begin));
}

// Through a tree, for parts in UTF-16.
QByteArray viaTree(const QByteArray& bytes, const QString& partName,
                   const std::function<void(pugi::xml_node)>& change) {
    // xml::parse applies the part's size budget before any tree is built.
    auto document = xml::parse(bytes, partName);
    change(document->document_element());
    // The result is written as UTF-8 whatever the input's encoding was.
    return xml::serialize(*document);
}

} // namespace

QByteArray setTabSelected(const QByteArray& bytes, bool selected, const QString& partName) {
    if (isUtf16(bytes)) {
        return viaTree(bytes, partName, [selected](pugi::xml_node root) {
            pugi::xml_node view = xml::child(xml::child(root, "sheetViews"), "sheetView");
            pugi::xml_attribute flag = view.attribute("tabSelected");
            // A missing sheet view is left missing. A new flag goes first among the view's
            // attributes, and an existing one is removed when not selected.
            if (view && selected)
                (flag ? flag : view.prepend_attribute("tabSelected")).set_value("1");
            else if (flag)
                view.remove_attribute(flag);
        });
    }
    std::optional<xml::Tag> sheetView;
    xml::forEachTag(bytes, [&](const xml::Tag& tag) {
        if (tag.start && tag.depth == 3 && xml::localPart(tag.name) == "sheetView")
            sheetView = tag;
        // The scan stops at the first sheetView at depth 3 (inside <sheetViews> under the root),
        // or otherwise at <sheetData>, which follows sheetViews in schema order, so a large
        // sheet's rows are never walked.
        return !sheetView && !(tag.depth == 2 && xml::localPart(tag.name) == "sheetData");
    });
    if (!sheetView)
        return bytes;
    QByteArray edited = bytes;
    const auto attributes = attributesOf(view(bytes, sheetView->begin, sheetView->end));
    auto flag = std::find_if(attributes.begin(), attributes.end(),
                             [](const Attribute& a) { return a.name == "tabSelected"; });
    if (flag != attributes.end()) {
        qsizetype from = sheetView->begin + flag->begin;
        // For <sheetView tabSelected="0" workbookViewId="0"> the attribute runs from offset 10
        // (the space) to 26, so those 16 bytes are removed. When selected, " tabSelected="1""
        // takes their place, so any old value ends up as "1".
        edited.remove(from, flag->end - flag->begin);
        if (selected)
            edited.insert(from, " tabSelected=\"1\"");
    } else if (selected) {
        // A new flag goes right after the element name, prefix included: one byte for '<' plus the
        // name's length.
        edited.insert(sheetView->begin + 1 + qsizetype(sheetView->name.size()),
                      " tabSelected=\"1\"");
    }
    return edited;
}

QByteArray addDrawing(const QByteArray& bytes, const QString& relationshipId,
                      const QString& partName) {
    if (isUtf16(bytes)) {
        return viaTree(bytes, partName, [&](pugi::xml_node root) {
            pugi::xml_node before;
            for (pugi::xml_node node : root.children()) {
                // Picks the first child in document order whose local name is any of
                // kAfterDrawing.
                for (std::string_view name : kAfterDrawing) {
                    if (!before && xml::is(node, std::string(name).c_str()))
                        before = node;
                }
            }
            QByteArray name = xml::prefixOf(root);
            // The new element takes the root's prefix, so it lands in the same namespace as its
            // siblings.
            name = name.isEmpty() ? QByteArray("drawing") : name + ":drawing";
            pugi::xml_node drawing = before ? root.insert_child_before(name.constData(), before)
                                            : root.append_child(name.constData());
            // ensurePrefix reuses the root's prefix for the relationships namespace, or declares
            // "r", "r1" and so on on the root.
            QByteArray r = xml::ensurePrefix(root, types::kRelationshipsNamespace, "r");
            drawing.append_attribute((r + ":id").constData())
                .set_value(relationshipId.toUtf8().constData());
        });
    }
    std::optional<xml::Tag> root, before;
    xml::forEachTag(bytes, [&](const xml::Tag& tag) {
        // The first depth-1 start tag is the root. The first later depth-2 start tag named in
        // kAfterDrawing, or else the root's end tag, marks where the drawing goes, and the scan
        // stops there.
        if (tag.start && tag.depth == 1 && !root)
            root = tag;
        else if (tag.depth == 2 && tag.start &&
                 std::find(std::begin(kAfterDrawing), std::end(kAfterDrawing),
                           xml::localPart(tag.name)) != std::end(kAfterDrawing))
            before = tag;
        else if (!tag.start && tag.depth == 1)
            before = tag; // the root's end tag: the drawing goes last
        return !before;
    });
    // No root, a self-closing root (which has no end tag to insert before) or no insertion point
    // found all mean the part is not a worksheet.
    if (!root || !before || root->empty)
        throw ModelError(
            QStringLiteral("The part \"%1\" of the file is damaged: it is no worksheet.")
                .arg(partName));
    // The prefix of the relationships namespace, declared on the root when it is not yet.
    const auto attributes = attributesOf(view(bytes, root->begin, root->end));
    QByteArray r, declaration;
    for (const Attribute& a : attributes) {
        // A declaration of the relationships namespace already on the root gives its prefix:
        // "xmlns:r" yields "r".
        if (a.name.starts_with("xmlns:") && a.value == types::kRelationshipsNamespace)
            r = QByteArray(a.name.data() + 6, qsizetype(a.name.size()) - 6);
    }
    if (r.isEmpty()) {
        r = "r";
        auto taken = [&](const QByteArray& prefix) {
            return std::any_of(attributes.begin(), attributes.end(), [&](const Attribute& a) {
                return a.name == std::string_view(("xmlns:" + prefix).constData());
            });
        };
        // "r" is kept unless another namespace on the root already uses it; then "r1", "r2" and so
        // on are tried until one is free.
        for (int n = 1; taken(r); ++n)
            r = "r" + QByteArray::number(n);
        declaration = " xmlns:" + r + "=\"" + types::kRelationshipsNamespace + "\"";
    }
    QByteArray edited = bytes;
    // The drawing is inserted first because it lies after the root's start tag. Inserting the
    // declaration first would shift before->begin, while this insertion leaves root->begin valid.
    edited.insert(before->begin, "<" + prefixOf(root->name) + "drawing " + r + ":id=\"" +
                                     relationshipId.toUtf8() + "\"/>");
    if (!declaration.isEmpty())
        edited.insert(root->begin + 1 + qsizetype(root->name.size()), declaration);
    return edited;
}

} // namespace tamblor::sheets::sheetpart
