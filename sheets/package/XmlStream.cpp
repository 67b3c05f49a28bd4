#include "package/XmlStream.h"

#include "model/ModelError.h"

namespace tamblor::sheets {

XmlStream::XmlStream(const QByteArray& bytes, QString partName)
    : m_reader(bytes), m_partName(std::move(partName)) {}

bool XmlStream::next() {
    for (;;) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaxDepth)
                throw ModelError(
                    QStringLiteral("The part \"%1\" of the file is damaged: its elements nest "
                                   "deeper than %2 levels.")
                        .arg(m_partName)
                        .arg(kMaxDepth));
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return true;
        case QXmlStreamReader::Characters:
            return true;
        case QXmlStreamReader::EndDocument:
            return false;
        case QXmlStreamReader::Invalid:
            throw ModelError(QStringLiteral("The part \"%1\" of the file is damaged: %2.")
                                 .arg(m_partName, m_reader.errorString()));
        default:
            break; // declarations, comments, processing instructions
        }
    }
}

QStringView XmlStream::attribute(QLatin1StringView local) const {
    for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
        if (attribute.name() == local)
            return attribute.value();
    }
    return {};
}

QString XmlStream::elementText() {
    QString text;
    const int depth = m_depth;
    while (next() && !(isEnd() && m_depth < depth)) {
        if (m_reader.isCharacters())
            text += m_reader.text();
    }
    return text;
}

void XmlStream::skipElement() {
    const int depth = m_depth;
    while (next() && !(isEnd() && m_depth < depth)) {
    }
}

QString XmlStream::richText() {
    QString text;
    const int depth = m_depth;
    while (next() && !(isEnd() && m_depth < depth)) {
        if (isStart(QLatin1StringView("rPh")))
            skipElement();
        else if (isStart(QLatin1StringView("t")))
            text += elementText();
    }
    return text;
}

} // namespace tamblor::sheets
