#pragma once

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

#include <memory>
#include <vector>

// XML parts of a package through pugixml. pugixml does not resolve namespaces, so elements are
// found by their local name and prefixes are looked up from the declarations.
namespace tamblor::sheets::xml {

// Parses a part keeping everything that saving must give back (declaration, comments,
// whitespace-only text). Throws ModelError naming the part when it is not well-formed XML.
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
