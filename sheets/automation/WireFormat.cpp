/*
 * Encodes and decodes the framed request and reply messages of an automation connection. Writers
 * append whole frames to a string: FrameScope reserves the 4-byte length, put, putText and
 * putValue append raw host-order fields, and the scope's destructor patches in the length once the
 * body is written. Decoders take one body that the caller has already cut out with the help of
 * frameLength, and Reader walks that body with bounds checks. A truncated field, an unknown tag or
 * a trailing byte makes the decode return false.
 */
#include "WireFormat.h"

#include <cstring>

namespace tamblor::sheets::automation::wire {

namespace {

enum class Tag : quint8 { Empty = 0, Bool = 1, Int = 2, Double = 3, Text = 4, Object = 5 };

// Copies the value's bytes as they lie in memory, so numbers go out in host byte order and T has
// to be trivially copyable.
template <typename T> void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The length is the UTF-8 byte count, not the QString length: "é" counts as 2 bytes.
void putText(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    put<quint32>(out, quint32(utf8.size()));
    out.append(utf8.constData(), size_t(utf8.size()));
}

void putValue(std::string& out, const Value& v) {
    if (const auto* b = std::get_if<bool>(&v)) {
        put(out, Tag::Bool);
        put<quint8>(out, *b ? 1 : 0);
    } else if (const auto* i = std::get_if<qint32>(&v)) {
        put(out, Tag::Int);
        put(out, *i);
    } else if (const auto* d = std::get_if<double>(&v)) {
        put(out, Tag::Double);
        put(out, *d);
    } else if (const auto* s = std::get_if<QString>(&v)) {
        put(out, Tag::Text);
        putText(out, *s);
    } else if (const auto* h = std::get_if<ObjectHandle>(&v)) {
        put(out, Tag::Object);
        put(out, h->id);
    } else {
        put(out, Tag::Empty);
    }
}

// Reads from a body, refusing to run past its end.
class Reader {
public:
    explicit Reader(std::string_view body) : m_body(body) {}
    template <typename T> bool get(T& v) {
        // Comparing the bytes left against the bytes needed cannot wrap, because m_pos never
        // passes the body's size.
        if (m_body.size() - m_pos < sizeof v)
            return false;
        std::memcpy(&v, m_body.data() + m_pos, sizeof v);
        m_pos += sizeof v;
        return true;
    }
    bool bytes(size_t n, std::string_view& out) {
        if (m_body.size() - m_pos < n)
            return false;
        out = m_body.substr(m_pos, n);
        m_pos += n;
        return true;
    }
    // A text is a u32 byte count followed by that many bytes, and a count beyond the rest of the
    // body fails the read.
    bool text(QString& out) {
        quint32 n = 0;
        std::string_view s;
        if (!get(n) || !bytes(n, s))
            return false;
        out = QString::fromUtf8(s.data(), qsizetype(s.size()));
        return true;
    }
    bool value(Value& out);
    bool atEnd() const { return m_pos == m_body.size(); }

private:
    std::string_view m_body;
    size_t m_pos = 0;
};

bool Reader::value(Value& out) {
    Tag tag{};
    if (!get(tag))
        return false;
    // A tag outside the six known values leaves the switch and fails below.
    switch (tag) {
    case Tag::Empty:
        out = std::monostate{};
        return true;
    case Tag::Bool: {
        quint8 b = 0;
        // The comma expression assigns only after a successful read and then yields true; any
        // nonzero byte reads as true.
        return get(b) && (out = bool(b != 0), true);
    }
    case Tag::Int: {
        qint32 i = 0;
        return get(i) && (out = i, true);
    }
    case Tag::Double: {
        double d = 0;
        return get(d) && (out = d, true);
    }
    case Tag::Text: {
        QString s;
        return text(s) && (out = std::move(s), true);
    }
    case Tag::Object: {
        quint32 id = 0;
        return get(id) && (out = ObjectHandle{id}, true);
    }
    }
    return false;
}

// Reserves the header, then fills it in once the body is written.
class FrameScope {
public:
    // Remembers where this frame starts, so that several frames can be appended to one string.
    explicit FrameScope(std::string& out) : m_out(out), m_start(out.size()) {
        put<quint32>(out, 0);
    }
    ~FrameScope() {
        // The length excludes the header. A reply carrying Int 7 has a body of 1 status + 1 tag +
        // 4 bytes = 6 bytes, so the header holds 6.
        const quint32 n = quint32(m_out.size() - m_start - kHeaderSize);
        std::memcpy(m_out.data() + m_start, &n, sizeof n);
    }

private:
    std::string& m_out;
    size_t m_start;
};

} // namespace

void appendRequest(std::string& out, ObjectHandle handle, std::string_view member, CallKind kind,
                   const Value* arguments, int count) {
    // The scope has to be created before any field, so that its destructor measures the whole body
    // once the last value is appended.
    FrameScope frame(out);
    put(out, handle.id);
    put<quint8>(out, quint8(member.size()));
    out.append(member.substr(0, 255));
    // The kind is written with the same size that decodeRequest reads it back with.
    put(out, kind);
    put<quint8>(out, quint8(count));
    for (int i = 0; i < count; ++i)
        putValue(out, arguments[i]);
}

void appendReply(std::string& out, const Reply& reply) {
    FrameScope frame(out);
    put<quint8>(out, reply.ok ? 0 : 1);
    if (reply.ok)
        putValue(out, reply.value);
    else
        putText(out, reply.description);
}

bool decodeRequest(std::string_view body, Request& out) {
    Reader r(body);
    quint8 nameLength = 0, count = 0;
    std::string_view name;
    if (!r.get(out.handle.id) || !r.get(nameLength) || !r.bytes(nameLength, name) ||
        !r.get(out.kind) || !r.get(count))
        return false;
    // The byte was copied straight into the enum, so any value other than Get or Put is refused
    // here.
    if (out.kind != CallKind::Get && out.kind != CallKind::Put)
        return false;
    out.member.assign(name);
    out.arguments.clear();
    for (int i = 0; i < count; ++i) {
        Value v;
        if (!r.value(v))
            return false;
        out.arguments.append(std::move(v));
    }
    // Bytes left after the last argument make the request malformed.
    return r.atEnd();
}

bool decodeReply(std::string_view body, Reply& out) {
    Reader r(body);
    quint8 status = 0;
    if (!r.get(status) || status > 1)
        return false;
    out.ok = status == 0;
    // Only one of value or description is read; the other field keeps whatever it held before.
    const bool read = out.ok ? r.value(out.value) : r.text(out.description);
    return read && r.atEnd();
}

quint32 frameLength(const char* header) {
    quint32 n = 0;
    // memcpy reads the length even when the header is not aligned for a quint32.
    std::memcpy(&n, header, sizeof n);
    return n;
}

} // namespace tamblor::sheets::automation::wire
