/*
 * Helpers for package parts held as bytes or as pugixml trees. forEachTag scans tags without
 * building a tree, reporting each tag's offsets, depth and attribute count. Budget uses that scan
 * to refuse parts that are nested too deep, hold too many elements or would cost too much as a
 * tree, and parse runs it before handing the bytes to pugixml. The remaining functions find nodes
 * and attributes of a tree by local name, ignoring any prefix, and ensurePrefix declares a
 * namespace on an element when needed.
 */
#include "sheets/package/XmlPart.h"

#include "sheets/model/ModelError.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tamblor::sheets::xml {

namespace {

class ByteArrayWriter : public pugi::xml_writer {
public:
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        // pugixml hands its output over in chunks, and each is appended so serialize gets the
        // whole document.
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

// The position after the first `terminator` at or after `from`, or `end`.
const char* after(const char* from, const char* end, std::string_view terminator) {
    std::string_view rest(from, size_t(end - from));
    size_t found = rest.find(terminator);
    // Without a terminator the result is end, so an unterminated comment or tag ends the scan.
    return found == std::string_view::npos ? end : from + found + terminator.size();
}

} // namespace

void Budget::refuse(const QString& what) const {
    throw ModelError(QStringLiteral("The part \"%1\" of the file cannot be read: %2, more than "
                                    "any workbook needs.")
                         .arg(m_partName, what),
                     ErrorKind::NotAWorkbook);
}

void Budget::element(int depth, qint64 attributes) {
    // Checked per start tag: the depth, the element count, and an estimated tree size of
    // kElementBytes per element plus kAttributeBytes per attribute. Each check throws as soon as
    // its limit is passed.
    if (depth > Limits::kMaxDepth)
        refuse(QStringLiteral("its elements are nested more than %1 deep").arg(Limits::kMaxDepth));
    if (++m_elements > Limits::kMaxElements)
        refuse(QStringLiteral("it holds more than %1 elements").arg(Limits::kMaxElements));
    m_treeBytes += Limits::kElementBytes + attributes * Limits::kAttributeBytes;
    if (m_treeBytes > Limits::kMaxTreeBytes)
        refuse(QStringLiteral("reading it would take more than %1 MB of memory")
                   .arg(Limits::kMaxTreeBytes >> 20));
}

void Budget::scan(const QByteArray& bytes) {
    forEachTag(bytes, [this](const Tag& tag) {
        // Only start tags count, and the visitor always returns true, so the whole part is
        // scanned.
        if (tag.start)
            element(tag.depth, tag.attributes);
        return true;
    });
}

std::string_view localPart(std::string_view name) {
    size_t colon = name.find(':');
    // "x:row" gives "row", and a name without a colon is returned whole.
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Markup cannot hold a bare '<' outside comments, CDATA and processing instructions, so each
// other '<' opens a tag.
void forEachTag(const QByteArray& bytes, const std::function<bool(const Tag&)>& visit) {
    const char* base = bytes.constData();
    const char* p = base;
    const char* end = p + bytes.size();
    int depth = 0;
    auto nameFrom = [&](const char* from) {
        const char* stop = from;
        while (stop < end && !std::strchr(" \t\r\n/>", *stop))
            ++stop;
        return std::string_view(from, size_t(stop - from));
    };
    while (p < end && (p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p))))) {
        const char* open = p;
        // A '<' as the last byte ends the scan without a tag.
        if (++p >= end)
            break;
        std::string_view rest(p, size_t(end - p));
        Tag tag;
        tag.begin = open - base;
        if (*p == '/') {
            tag.start = false;
            tag.name = nameFrom(p + 1);
            // An end tag reports the depth of the element it closes, and then the depth drops; a
            // stray end tag cannot push it below 0.
            tag.depth = depth;
            depth = std::max(0, depth - 1);
            p = after(p, end, ">");
        } else if (rest.starts_with("!--")) {
            p = after(p, end, "-->");
            continue;
        } else if (rest.starts_with("![CDATA[")) {
            p = after(p, end, "]]>");
            continue;
        } else if (*p == '?') {
            p = after(p, end, "?>");
            continue;
        } else if (*p == '!') {
            p = after(p, end, ">");
            continue;
        } else {
            tag.name = nameFrom(p);
            char quote = 0;
            // Quotes are tracked so that a '>' inside an attribute value does not end the tag, and
            // each '=' outside quotes counts one attribute.
            while (p < end && (quote || *p != '>')) {
                if (quote && *p == quote)
                    quote = 0;
                else if (!quote && (*p == '"' || *p == '\''))
                    quote = *p;
                else if (!quote && *p == '=')
                    ++tag.attributes;
                ++p;
            }
            // A '/' just before '>' marks a self-closing tag. It reports depth + 1 but leaves the
            // depth unchanged, since no end tag follows.
            tag.empty = p < end && p[-1] == '/';
            tag.depth = depth + 1;
            if (!tag.empty)
                ++depth;
            // In an unterminated tag p is already at the end, so the tag's end is the part's size.
            if (p < end)
                ++p;
        }
        tag.end = p - base;
        // A visitor returning false stops the scan at once.
        if (!visit(tag))
            return;
    }
}

std::unique_ptr<pugi::xml_document> parse(const QByteArray& bytes, const QString& partName) {
    // The budget scan runs on the raw bytes first, so an oversized part is refused before pugixml
    // allocates a tree.
    Budget(partName).scan(bytes);
    auto document = std::make_unique<pugi::xml_document>();
    // The declaration, processing instructions, comments and whitespace-only text are kept, so
    // that serializing the tree writes them back.
    constexpr unsigned kFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi |
                                pugi::parse_comments | pugi::parse_ws_pcdata;
    pugi::xml_parse_result result =
        document->load_buffer(bytes.constData(), size_t(bytes.size()), kFlags, pugi::encoding_auto);
    // A parse error, or a document without a root element, is a damaged part.
    if (!result || !document->document_element())
        throw ModelError(QStringLiteral("The part \"%1\" of the file is damaged: %2.")
                             .arg(partName, QString::fromUtf8(result.description())),
                         ErrorKind::NotAWorkbook);
    return document;
}

QByteArray serialize(const pugi::xml_document& document) {
    ByteArrayWriter writer;
    // Writes without indentation and in UTF-8, whatever encoding was read.
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

const char* localName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node& node, const char* local) {
    // Only element nodes match, so text and comment nodes never do.
    return node.type() == pugi::node_element && std::strcmp(localName(node), local) == 0;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* local) {
    for (pugi::xml_node node : parent.children()) {
        if (is(node, local))
            return node;
    }
    return {};
}

std::vector<pugi::xml_node> children(const pugi::xml_node& parent, const char* local) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node node : parent.children()) {
        if (is(node, local))
            found.push_back(node);
    }
    return found;
}

pugi::xml_node descendant(const pugi::xml_node& parent, const char* local) {
    // find_node searches below parent depth-first and returns the first match, or a null node.
    return parent.find_node([local](const pugi::xml_node& node) { return is(node, local); });
}

QByteArray prefixOf(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    // Unlike the byte-level prefixOf in the sheet edits, this result leaves the colon out.
    return colon ? QByteArray(name, int(colon - name)) : QByteArray();
}

pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_attribute candidate : node.attributes()) {
        const char* name = candidate.name();
        const char* colon = std::strchr(name, ':');
        // The first attribute whose local part matches wins, with or without a prefix.
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            return candidate;
    }
    return {};
}

QByteArray ensurePrefix(pugi::xml_node element, const char* uri, const char* preferred) {
    for (pugi::xml_attribute declaration : element.attributes()) {
        // An existing declaration of uri on this element gives its prefix; declarations on
        // ancestors are not consulted.
        if (std::strncmp(declaration.name(), "xmlns:", 6) == 0 &&
            std::strcmp(declaration.value(), uri) == 0)
            return QByteArray(declaration.name() + 6);
    }
    QByteArray prefix = preferred;
    // The preferred prefix is used unless it is already declared on the element; otherwise
    // preferred1, preferred2 and so on are tried.
    for (int n = 1; element.attribute(("xmlns:" + prefix).constData()); ++n)
        prefix = QByteArray(preferred) + QByteArray::number(n);
    element.append_attribute(("xmlns:" + prefix).constData()).set_value(uri);
    return prefix;
}

QString text(const pugi::xml_node& node) {
    return QString::fromUtf8(node.text().get());
}

QString value(const pugi::xml_attribute& attribute) {
    return QString::fromUtf8(attribute.value());
}

} // namespace tamblor::sheets::xml
