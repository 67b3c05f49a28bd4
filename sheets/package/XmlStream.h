#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace tamblor::sheets {

// A streaming pass over a part's bytes: one element at a time, so that reading a large part
// costs what is kept of it, not a tree of the whole part. Nesting deeper than a sheet's parts
// ever need is refused, as it only serves to exhaust memory.
class XmlStream {
public:
    XmlStream(const QByteArray& bytes, QString partName);

    // The next start element, end element or text; false at the document's end. Throws
    // ModelError naming the part when it is not well-formed XML or nests too deep.
    bool next();
    bool isStart() const { return m_reader.isStartElement(); }
    bool isEnd() const { return m_reader.isEndElement(); }
    bool isStart(QLatin1StringView local) const { return isStart() && name() == local; }
    // The element's name without its prefix.
    QStringView name() const { return m_reader.name(); }
    // The current element's depth (the root is 1).
    int depth() const { return m_depth; }
    // An attribute of the current start element by its local name (any prefix).
    QStringView attribute(QLatin1StringView local) const;
    // The text of the current start element and its descendants; ends on its end element.
    QString elementText();
    // Passes over the current start element's content; ends on its end element.
    void skipElement();
    // A cell's text: the text runs of the current element (<si> or <is>), leaving out phonetic
    // readings; ends on its end element.
    QString richText();

    static constexpr int kMaxDepth = 256;

private:
    QXmlStreamReader m_reader;
    QString m_partName;
    int m_depth = 0;
};

} // namespace tamblor::sheets
