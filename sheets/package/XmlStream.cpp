/*
 * A pull reader over one part's bytes. The constructor drops a UTF-8 byte-order mark or turns a
 * UTF-16 part into UTF-8, then next() moves the cursor m_at through the bytes and yields one start
 * tag, end tag or text at a time. Names, attribute values and text are string_views into m_bytes,
 * so they live only as long as the stream, and the attribute list is cleared by every next(). The
 * stack m_open of open element names gives depth() and is matched against end tags. Every start
 * tag passes through the Budget.
 */
#include "sheets/package/XmlStream.h"

#include "sheets/model/ModelError.h"

#include <cstring>

namespace tamblor::sheets {

namespace {

// Only XML's four whitespace characters count; other control bytes count as name characters.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name runs until whitespace or a character that ends a tag or starts a value; nothing else is
// checked, so "a:b:c" is taken whole.
bool isNameCharacter(char c) {
    return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'' &&
           c != '\0';
}

// Splits at the first colon: "x:sheetView" gives "sheetView", "a:b:c" gives "b:c", and a name with
// no colon comes back as it is.
std::string_view localOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The parsing below works byte by byte, so a UTF-16 part (FF FE little-endian, FE FF big-endian)
// is converted to UTF-8 first. Anything without one of these marks is taken as UTF-8 unchanged.
QByteArray asUtf8(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    const bool littleEndian = bytes.startsWith("\xFF\xFE"),
               bigEndian = bytes.startsWith("\xFE\xFF");
    if (!littleEndian && !bigEndian)
        return bytes;
    // The unit count is (size - 2) / 2, so a trailing odd byte is ignored; surrogate pairs pass as
    // two units and toUtf8 joins them.
    QString text(qsizetype((bytes.size() - 2) / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For FF FE 41 00, a is 0x41 and b is 0x00, so the little-endian unit is 0x0041, 'A'.
        const auto a = uchar(bytes[2 + 2 * i]), b = uchar(bytes[3 + 2 * i]);
        text[i] = QChar(littleEndian ? char16_t(a | b << 8) : char16_t(b | a << 8));
    }
    return text.toUtf8();
}

} // namespace

// m_budget is built from m_partName, which works because m_partName is declared before m_budget
// and members initialise in declaration order.
XmlStream::XmlStream(const QByteArray& bytes, QString partName)
    : m_bytes(asUtf8(bytes)), m_partName(std::move(partName)), m_budget(m_partName) {}

void XmlStream::damaged(const QString& what) const {
    throw ModelError(
        QStringLiteral("The part \"%1\" of the file is damaged: %2.").arg(m_partName, what),
        ErrorKind::NotAWorkbook);
}

QLatin1StringView XmlStream::name() const {
    const std::string_view local = localOf(m_name);
    return QLatin1StringView(local.data(), qsizetype(local.size()));
}

bool XmlStream::next() {
    m_attributes.clear();
    // The second half of a self-closing tag: readTag pushed the name and set the flag, so the name
    // is popped and reported as an End without reading bytes; depth() is then the parent's.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_name = m_open.back();
        m_open.pop_back();
        m_token = Token::End;
        return true;
    }
    const char* data = m_bytes.constData();
    const std::size_t size = std::size_t(m_bytes.size());
    while (m_at < size) {
        // Text runs up to the next '<' or the end of the bytes.
        if (data[m_at] != '<') {
            const void* found = std::memchr(data + m_at, '<', size - m_at);
            const std::size_t end =
                found ? std::size_t(static_cast<const char*>(found) - data) : size;
            m_text = std::string_view(data + m_at, end - m_at);
            m_at = end;
            // Text before or after the root is dropped without being checked.
            if (m_open.empty())
                continue; // spaces around the root
            m_token = Token::Text;
            m_rawText = false;
            return true;
        }
        const std::string_view rest(data + m_at, size - m_at);
        // Processing instructions, including the XML declaration, and comments are passed over
        // without their content being looked at.
        if (rest.starts_with("<?")) {
            skipPast("?>", "a processing instruction");
        } else if (rest.starts_with("<!--")) {
            skipPast("-->", "a comment");
        } else if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = rest.find("]]>");
            if (end == std::string_view::npos)
                damaged(QStringLiteral("a character data section does not end"));
            // 9 is the length of "<![CDATA["; the text is what lies between it and "]]>".
            m_text = rest.substr(9, end - 9);
            m_at += end + 3;
            m_token = Token::Text;
            m_rawText = true; // character data holds no references
            return true;
        } else if (rest.starts_with("<!")) {
            damaged(QStringLiteral("it declares a document type, which a package part may not"));
        } else if (rest.starts_with("</")) {
            readEndTag();
            return true;
        } else {
            readTag();
            return true;
        }
    }
    // Only a document whose root has been seen and closed returns false; open elements or no root
    // at all make it damaged.
    if (!m_open.empty())
        damaged(QStringLiteral("it ends before the element \"%1\" is closed")
                    .arg(QLatin1StringView(m_open.back().data(), qsizetype(m_open.back().size()))));
    if (!m_rootSeen)
        damaged(QStringLiteral("it holds no element"));
    m_token = Token::None;
    return false;
}

void XmlStream::skipPast(std::string_view end, const char* what) {
    const std::string_view rest(m_bytes.constData() + m_at, std::size_t(m_bytes.size()) - m_at);
    const std::size_t found = rest.find(end);
    if (found == std::string_view::npos)
        damaged(QStringLiteral("%1 does not end").arg(QLatin1StringView(what)));
    m_at += found + end.size();
}

void XmlStream::skipSpaces() {
    while (m_at < std::size_t(m_bytes.size()) && isSpace(m_bytes[qsizetype(m_at)]))
        ++m_at;
}

// An empty name, as in "< a>" or "</>", is refused.
std::string_view XmlStream::readName() {
    const std::size_t begin = m_at;
    while (m_at < std::size_t(m_bytes.size()) && isNameCharacter(m_bytes[qsizetype(m_at)]))
        ++m_at;
    if (m_at == begin)
        damaged(QStringLiteral("a tag has no name"));
    return std::string_view(m_bytes.constData() + begin, m_at - begin);
}

void XmlStream::readEndTag() {
    m_at += 2;
    const std::string_view name = readName();
    skipSpaces();
    if (m_at >= std::size_t(m_bytes.size()) || m_bytes[qsizetype(m_at)] != '>')
        damaged(QStringLiteral("an end tag is not closed"));
    ++m_at;
    // Compared byte for byte with the innermost open name, prefix included, so <x:a>…</a> is
    // refused.
    if (m_open.empty() || m_open.back() != name)
        damaged(QStringLiteral("the end tag \"%1\" does not match its start tag")
                    .arg(QLatin1StringView(name.data(), qsizetype(name.size()))));
    m_open.pop_back();
    m_name = name;
    m_token = Token::End;
}

void XmlStream::readTag() {
    // A start tag after the root has closed would be a second root.
    if (m_open.empty() && m_rootSeen)
        damaged(QStringLiteral("it has more than one root element"));
    ++m_at;
    m_name = readName();
    const std::size_t size = std::size_t(m_bytes.size());
    for (;;) {
        skipSpaces();
        if (m_at >= size)
            damaged(QStringLiteral("a tag is not closed"));
        const char c = m_bytes[qsizetype(m_at)];
        if (c == '>') {
            ++m_at;
            break;
        }
        if (c == '/') {
            if (m_at + 1 >= size || m_bytes[qsizetype(m_at + 1)] != '>')
                damaged(QStringLiteral("a tag is not closed"));
            // For "<c/>", the loop meets '/' then '>': the element is opened below as usual, and
            // the next call to next() returns its end.
            m_at += 2;
            m_pendingEnd = true;
            break;
        }
        // Duplicate attribute names are not checked; attribute() returns the first match.
        const std::string_view attribute = readName();
        skipSpaces();
        if (m_at + 1 >= size || m_bytes[qsizetype(m_at)] != '=')
            damaged(QStringLiteral("an attribute has no value"));
        ++m_at;
        skipSpaces();
        const char quote = m_at < size ? m_bytes[qsizetype(m_at)] : '\0';
        if (quote != '"' && quote != '\'')
            damaged(QStringLiteral("an attribute's value is not quoted"));
        // The value ends at the first matching quote; references in it stay raw until attribute()
        // decodes them.
        const void* close = std::memchr(m_bytes.constData() + m_at + 1, quote, size - m_at - 1);
        if (!close)
            damaged(QStringLiteral("an attribute's value does not end"));
        const std::size_t end = std::size_t(static_cast<const char*>(close) - m_bytes.constData());
        m_attributes.push_back(
            {attribute, std::string_view(m_bytes.constData() + m_at + 1, end - m_at - 1)});
        m_at = end + 1;
    }
    // The same limits as every other part's reading, so a part made to exhaust memory or time
    // is refused with the same words however it is read.
    m_budget.element(int(m_open.size()) + 1, qint64(m_attributes.size()));
    m_open.push_back(m_name);
    m_rootSeen = true;
    m_token = Token::Start;
}

// Text with its character and entity references resolved.
QString XmlStream::decode(std::string_view raw) const {
    if (raw.find('&') == std::string_view::npos)
        return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    QString text;
    text.reserve(qsizetype(raw.size()));
    std::size_t at = 0;
    while (at < raw.size()) {
        const std::size_t amp = raw.find('&', at);
        // Appends the run before the next '&', or up to the end when there is none.
        text += QString::fromUtf8(raw.data() + at, qsizetype(std::min(amp, raw.size()) - at));
        if (amp == std::string_view::npos)
            break;
        const std::size_t semicolon = raw.find(';', amp);
        if (semicolon == std::string_view::npos)
            damaged(QStringLiteral("a reference does not end"));
        const std::string_view entity = raw.substr(amp + 1, semicolon - amp - 1);
        if (entity == "lt")
            text += u'<';
        else if (entity == "gt")
            text += u'>';
        else if (entity == "amp")
            text += u'&';
        else if (entity == "quot")
            text += u'"';
        else if (entity == "apos")
            text += u'\'';
        else if (entity.starts_with('#')) {
            bool ok = false;
            const QByteArray digits(entity.data() + 1, qsizetype(entity.size() - 1));
            // "#x41" reads as hexadecimal 0x41 and "#65" as decimal 65, both 'A'; toUInt fails on
            // an empty or malformed number.
            const uint code =
                digits.startsWith('x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
            // Zero, values above 0x10FFFF and the surrogate range D800 to DFFF name no character,
            // so they are refused instead of being put into the string.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                damaged(QStringLiteral("a character reference names no character"));
            const char32_t character = code;
            text += QString::fromUcs4(&character, 1);
        } else {
            damaged(QStringLiteral("it refers to an unknown entity \"%1\"")
                        .arg(QLatin1StringView(entity.data(), qsizetype(entity.size()))));
        }
        at = semicolon + 1;
    }
    return text;
}

// Meaningful only on a Start token, since next() clears the list for every token.
QString XmlStream::attribute(QLatin1StringView local) const {
    for (const Attribute& attribute : m_attributes) {
        const std::string_view name = localOf(attribute.name);
        if (QLatin1StringView(name.data(), qsizetype(name.size())) == local)
            return decode(attribute.value);
    }
    return {};
}

QString XmlStream::text() const {
    if (!isText())
        return {};
    // CDATA text is taken as it stands; other text has its references resolved.
    return m_rawText ? QString::fromUtf8(m_text.data(), qsizetype(m_text.size())) : decode(m_text);
}

// Starting on a start element at depth d, it stops at the first End that leaves depth below d,
// which is this element's own end; the text of nested elements is joined. On a self-closing
// element the pending end stops it at once.
QString XmlStream::elementText() {
    QString text;
    const int depth = this->depth();
    while (next() && !(isEnd() && this->depth() < depth)) {
        if (isText())
            text += this->text();
    }
    return text;
}

// Same stopping rule as elementText, with nothing kept.
void XmlStream::skipElement() {
    const int depth = this->depth();
    while (next() && !(isEnd() && this->depth() < depth)) {
    }
}

// <rPh> holds phonetic readings whose <t> runs must not join the cell's text, so it is skipped
// whole; every other <t>, directly under the element or inside an <r> run, adds its text.
QString XmlStream::richText() {
    QString text;
    const int depth = this->depth();
    while (next() && !(isEnd() && this->depth() < depth)) {
        if (isStart(QLatin1StringView("rPh")))
            skipElement();
        else if (isStart(QLatin1StringView("t")))
            text += elementText();
    }
    return text;
}

} // namespace tamblor::sheets
