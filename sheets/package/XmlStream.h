#pragma once

#include "sheets/package/XmlPart.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <string_view>
#include <vector>

namespace tamblor::sheets {

// A streaming pass over a part's bytes (UTF-8, or UTF-16 with its byte-order mark): one element
// at a time, so that reading a large part costs what is kept of it, not a tree of the whole
// part. It checks what reading needs: tags balanced and closed, attributes quoted, references
// known. Document type declarations (which no package part has, and which entity expansion
// attacks need) and nesting deeper than a sheet's parts ever need are refused.
class XmlStream {
public:
    XmlStream(const QByteArray& bytes, QString partName);

    // The next start element, end element or text; false at the document's end. An empty
    // element gives a start and an end. Throws ModelError naming the part when it is not
    // well-formed XML, declares a document type or nests too deep.
    bool next();
    bool isStart() const { return m_token == Token::Start; }
    bool isEnd() const { return m_token == Token::End; }
    bool isText() const { return m_token == Token::Text; }
    bool isStart(QLatin1StringView local) const { return isStart() && name() == local; }
    // The element's name without its prefix.
    QLatin1StringView name() const;
    // The current element's depth (the root is 1; after its end element, its parent's).
    int depth() const { return int(m_open.size()); }
    // An attribute of the current start element by its local name (any prefix), its
    // references resolved; empty when it has none.
    QString attribute(QLatin1StringView local) const;
    // The current text, its references resolved.
    QString text() const;
    // The text of the current start element and its descendants; ends on its end element.
    QString elementText();
    // Passes over the current start element's content; ends on its end element.
    void skipElement();
    // A cell's text: the text runs of the current element (<si> or <is>), leaving out phonetic
    // readings; ends on its end element.
    QString richText();

private:
    enum class Token { None, Start, End, Text };
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    [[noreturn]] void damaged(const QString& what) const;
    QString decode(std::string_view raw) const;
    void readTag();
    void readEndTag();
    void skipPast(std::string_view end, const char* what);
    std::string_view readName();
    void skipSpaces();

    QByteArray m_bytes;
    QString m_partName;
    xml::Budget m_budget;
    std::size_t m_at = 0;
    Token m_token = Token::None;
    std::string_view m_name;
    std::string_view m_text;
    bool m_rawText = false;
    std::vector<Attribute> m_attributes;
    std::vector<std::string_view> m_open;
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
};

} // namespace tamblor::sheets
