#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace tamblor::sheets {

// One relationships part (".rels"), read and edited in place so that saving keeps what it held.
class Relationships {
public:
    struct Entry {
        QString id;
        QString type;
        QString target;
        bool external = false;
    };

    // An empty part.
    Relationships();
    // Throws ModelError for a damaged part.
    Relationships(const QByteArray& xml, const QString& partName);

    std::vector<Entry> entries() const;
    // The first relationship whose type ends with "/<kind>" (e.g. "worksheet"), or none.
    const Entry* findKind(const QString& kind) const;
    const Entry* find(const QString& id) const;
    // Adds a relationship and returns its new id ("rIdN", unused).
    QString add(const QString& type, const QString& target);
    // The same for a target outside the package (TargetMode="External").
    QString addExternal(const QString& type, const QString& target);
    void remove(const QString& id);
    QByteArray serialize() const;

    static bool hasKind(const QString& type, const QString& kind);

private:
    void load();

    std::unique_ptr<pugi::xml_document> m_document;
    std::vector<Entry> m_entries;
    // Positions in m_entries by id: a workbook of thousands of sheets looks each one up.
    QHash<QString, size_t> m_byId;
};

} // namespace tamblor::sheets
