#pragma once

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// XML parts of a package through pugixml. pugixml does not resolve namespaces, so elements are
// found by their local name and prefixes are looked up from the declarations.
namespace tamblor::sheets::xml {

// One tag met by forEachTag: a start tag (`empty` when it closes itself) or an end tag, with its
// qualified name and its bytes [begin, end) from '<' to after '>'.
struct Tag {
    bool start = true;
    bool empty = false;
    int depth = 0; // the root element is 1, for its start and its end tag
    std::string_view name;
    qsizetype begin = 0, end = 0;
    // Attributes counted in a start tag.
    qint64 attributes = 0;
};

// Walks the tags of a part's UTF-8 bytes without building anything, skipping comments, CDATA,
// processing instructions and declarations; stops when `visit` returns false. Markup is not
// checked beyond what finding the tags needs.
void forEachTag(const QByteArray& bytes, const std::function<bool(const Tag&)>& visit);

// The local part of a qualified name ("x:sheetView" -> "sheetView").
std::string_view localPart(std::string_view name);

// What reading one part may cost: far more than any real workbook's part, far less than a part
// made to exhaust memory (a few hundred MB of tiny elements would take many GB as a tree).
struct Limits {
    static constexpr qint64 kMaxElements = 10'000'000;
    static constexpr int kMaxDepth = 256;
    // The tree pugixml builds: about 64 bytes an element and 40 an attribute, beside the text.
    static constexpr qint64 kMaxTreeBytes = qint64(1) << 30;
    static constexpr qint64 kElementBytes = 64;
    static constexpr qint64 kAttributeBytes = 40;
};

// Counts the elements of one part as a reader meets them and refuses the part, with a
// ModelError naming it, once it holds more elements, deeper nesting or a larger tree than
// Limits allows. Streaming readers call element() for each start tag.
class Budget {
public:
    explicit Budget(QString partName) : m_partName(std::move(partName)) {}
    // An element at `depth` (1 for the root) with `attributes` attributes.
    void element(int depth, qint64 attributes);
    // Counts every element of the bytes without building anything.
    void scan(const QByteArray& bytes);
    qint64 elements() const { return m_elements; }

private:
    [[noreturn]] void refuse(const QString& what) const;

    QString m_partName;
    qint64 m_elements = 0;
    qint64 m_treeBytes = 0;
};

// Parses a part keeping everything that saving must give back (declaration, comments,
// whitespace-only text). Throws ModelError naming the part when it is not well-formed XML or
// costs more than Limits allows (checked before any tree is built).
std::unique_ptr<pugi::xml_document> parse(const QByteArray& bytes, const QString& partName);
QByteArray serialize(const pugi::xml_document& document);

// The element's name without its prefix.
const char* localName(const pugi::xml_node& node);
bool is(const pugi::xml_node& node, const char* local);
pugi::xml_node child(const pugi::xml_node& parent, const char* local);
std::vector<pugi::xml_node> children(const pugi::xml_node& parent, const char* local);
// The first descendant element with that local name.
pugi::xml_node descendant(const pugi::xml_node& parent, const char* local);
// The prefix of the element's name ("" when it has none).
QByteArray prefixOf(const pugi::xml_node& node);
// The attribute by local name (any prefix).
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local);

// The prefix declared for a namespace on the element; adds a declaration with `preferred` (or a
// free variant of it) when there is none.
QByteArray ensurePrefix(pugi::xml_node element, const char* uri, const char* preferred);

QString text(const pugi::xml_node& node);
QString value(const pugi::xml_attribute& attribute);

} // namespace tamblor::sheets::xml
