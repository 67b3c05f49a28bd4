#include "package/XmlPart.h"

#include "model/ModelError.h"

#include <cstring>

namespace tamblor::sheets::xml {

namespace {

class ByteArrayWriter : public pugi::xml_writer {
public:
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

std::unique_ptr<pugi::xml_document> parse(const QByteArray& bytes, const QString& partName) {
    auto document = std::make_unique<pugi::xml_document>();
    constexpr unsigned kFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi |
                                pugi::parse_comments | pugi::parse_ws_pcdata;
    pugi::xml_parse_result result =
        document->load_buffer(bytes.constData(), size_t(bytes.size()), kFlags, pugi::encoding_auto);
    if (!result || !document->document_element())
        throw ModelError(QStringLiteral("The part \"%1\" of the file is damaged: %2.")
                             .arg(partName, QString::fromUtf8(result.description())));
    return document;
}

QByteArray serialize(const pugi::xml_document& document) {
    ByteArrayWriter writer;
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

const char* localName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node& node, const char* local) {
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
    return parent.find_node([local](const pugi::xml_node& node) { return is(node, local); });
}

QByteArray prefixOf(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? QByteArray(name, int(colon - name)) : QByteArray();
}

pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_attribute candidate : node.attributes()) {
        const char* name = candidate.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            return candidate;
    }
    return {};
}

QByteArray ensurePrefix(pugi::xml_node element, const char* uri, const char* preferred) {
    for (pugi::xml_attribute declaration : element.attributes()) {
        if (std::strncmp(declaration.name(), "xmlns:", 6) == 0 &&
            std::strcmp(declaration.value(), uri) == 0)
            return QByteArray(declaration.name() + 6);
    }
    QByteArray prefix = preferred;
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
