/*
 * Holds one relationships part twice over: as its pugixml document, which is what serialize
 * writes, and as a list of entries with an id-to-position index for lookups. add and addExternal
 * append to both at once, while remove edits the document and then load rebuilds list and index
 * from it, so the two stay in step. Pointers from find and findKind point into the list and stop
 * being valid after add, addExternal or remove.
 */
#include "sheets/package/Relationships.h"

#include "sheets/package/XmlPart.h"

namespace tamblor::sheets {

namespace {

const char kEmpty[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>";

} // namespace

Relationships::Relationships() : m_document(xml::parse(QByteArray(kEmpty), QString())) {}

Relationships::Relationships(const QByteArray& bytes, const QString& partName)
    : m_document(xml::parse(bytes, partName)) {
    load();
}

void Relationships::load() {
    m_entries.clear();
    m_byId.clear();
    for (pugi::xml_node node : xml::children(m_document->document_element(), "Relationship")) {
        Entry entry;
        entry.id = xml::value(node.attribute("Id"));
        entry.type = xml::value(node.attribute("Type"));
        entry.target = xml::value(node.attribute("Target"));
        // TargetMode must be exactly "External", case included; any other value or none leaves the
        // entry internal.
        entry.external =
            QString::fromUtf8(node.attribute("TargetMode").value()).compare("External") == 0;
        // With duplicate ids the index keeps the first, so find returns the earliest entry while
        // entries still lists them all.
        if (!m_byId.contains(entry.id))
            m_byId.insert(entry.id, m_entries.size());
        m_entries.push_back(entry);
    }
}

std::vector<Relationships::Entry> Relationships::entries() const {
    return m_entries;
}

// Only the type's ending is compared, so "worksheet" matches ".../relationships/worksheet"
// whatever comes before it in the URI.
bool Relationships::hasKind(const QString& type, const QString& kind) {
    return type.endsWith(QLatin1Char('/') + kind);
}

const Relationships::Entry* Relationships::findKind(const QString& kind) const {
    for (const Entry& entry : m_entries) {
        if (hasKind(entry.type, kind))
            return &entry;
    }
    return nullptr;
}

const Relationships::Entry* Relationships::find(const QString& id) const {
    auto it = m_byId.constFind(id);
    return it == m_byId.constEnd() ? nullptr : &m_entries[*it];
}

QString Relationships::add(const QString& type, const QString& target) {
    QString id;
    // Numbering starts one past the count and climbs past ids in use: with rId1, rId2 and rId4
    // present, rId4 is tried first and taken, so rId5 is chosen.
    for (int n = int(m_entries.size()) + 1;; ++n) {
        id = QStringLiteral("rId%1").arg(n);
        if (!find(id))
            break;
    }
    pugi::xml_node root = m_document->document_element();
    // The new element takes the root's prefix so that it lands in the root's namespace when the
    // root is written with one.
    QByteArray prefix = xml::prefixOf(root);
    QByteArray name = prefix.isEmpty() ? "Relationship" : prefix + ":Relationship";
    pugi::xml_node node = root.append_child(name.constData());
    node.append_attribute("Id").set_value(id.toUtf8().constData());
    node.append_attribute("Type").set_value(type.toUtf8().constData());
    node.append_attribute("Target").set_value(target.toUtf8().constData());
    m_byId.insert(id, m_entries.size());
    m_entries.push_back({id, type, target, false});
    return id;
}

QString Relationships::addExternal(const QString& type, const QString& target) {
    const QString id = add(type, target);
    m_entries.back().external = true;
    // The node just added is last, so the search runs backwards from the end.
    for (pugi::xml_node node = m_document->document_element().last_child(); node;
         node = node.previous_sibling()) {
        if (xml::value(node.attribute("Id")) == id) {
            node.append_attribute("TargetMode").set_value("External");
            break;
        }
    }
    return id;
}

void Relationships::remove(const QString& id) {
    for (pugi::xml_node node : xml::children(m_document->document_element(), "Relationship")) {
        if (xml::value(node.attribute("Id")) == id)
            node.parent().remove_child(node);
    }
    load();
}

QByteArray Relationships::serialize() const {
    return xml::serialize(*m_document);
}

} // namespace tamblor::sheets
