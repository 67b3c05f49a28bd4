/*
 * Encodes and decodes the automation frames: appendRequest, appendReply and appendGreeting write a
 * body through put and putValue inside a Frame, whose end() writes the length into the reserved
 * header or takes the bytes back and throws. Decoding runs the other way through Reader, which
 * checks each read against the bytes left, so a short or padded body gives false instead of
 * reading past it. Values travel as a tag byte and a fixed layout per tag, and lists reuse that
 * encoding for each item. Greetings are recognised by comparing bytes with a freshly built one.
 */
#include "sheets/protocol/WireFormat.h"

#include "sheets/protocol/Fault.h"

#include <cstring>

namespace tamblor::sheets::protocol::wire {

namespace {

// These byte values are part of the wire layout; a reader meeting any other tag byte refuses the
// value.
enum class Tag : quint8 {
    Empty = 0,
    Bool = 1,
    Int = 2,
    Double = 3,
    Text = 4,
    Object = 5,
    List = 6
};

// Copies the raw bytes of v in host byte order, so a quint32 adds exactly four bytes and a Tag
// one.
template <typename T> void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The length counts UTF-8 bytes, not characters: "é" is sent with length 2.
void putText(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    put<quint32>(out, quint32(utf8.size()));
    out.append(utf8.constData(), size_t(utf8.size()));
}

// Examples: qint32 7 becomes tag byte 2 and four bytes, five in all; the text "ab" becomes tag 4,
// a four-byte length of 2 and the two bytes, seven in all. A monostate becomes the Empty tag
// alone.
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
    } else if (const auto* list = std::get_if<ValueList>(&v)) {
        put(out, Tag::List);
        put<quint32>(out, quint32(list->items.size()));
        // Each item goes through putValue as a Value, so it carries its own tag; CellScalar has no
        // object or list alternative, so nothing nests.
        for (const CellScalar& item : list->items)
            std::visit([&](const auto& scalar) { putValue(out, Value(scalar)); }, item);
    } else {
        put(out, Tag::Empty);
    }
}

// Reads from a body, refusing to run past its end.
class Reader {
public:
    explicit Reader(std::string_view body) : m_body(body) {}
    // m_pos never passes m_body.size(), so the subtraction cannot wrap and compares exactly the
    // bytes still left.
    template <typename T> bool get(T& v) {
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
    // A length claiming more bytes than remain fails in bytes(), before any string is built.
    bool text(QString& out) {
        quint32 n = 0;
        std::string_view s;
        if (!get(n) || !bytes(n, s))
            return false;
        out = QString::fromUtf8(s.data(), qsizetype(s.size()));
        return true;
    }
    bool value(Value& out);
    bool list(Value& out);
    bool atEnd() const { return m_pos == m_body.size(); }

private:
    std::string_view m_body;
    size_t m_pos = 0;
};

// The tag byte is copied straight into a Tag, so a byte outside 0 to 6 matches no case and reaches
// the false below.
bool Reader::value(Value& out) {
    Tag tag{};
    if (!get(tag))
        return false;
    switch (tag) {
    case Tag::Empty:
        out = std::monostate{};
        return true;
    case Tag::Bool: {
        quint8 b = 0;
        // The comma expression assigns only after a successful get and still yields true, so out
        // stays untouched when the body is short.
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
    case Tag::List:
        return list(out);
    }
    return false;
}

// A list holds scalars only, each at least its tag's byte: a count beyond the body is refused
// before anything is reserved.
bool Reader::list(Value& out) {
    quint32 count = 0;
    // With three bytes left, a count of one million is refused here, so a damaged count cannot
    // make reserve ask for a huge list.
    if (!get(count) || count > m_body.size() - m_pos)
        return false;
    ValueList list;
    list.items.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        Value item;
        // Objects and nested lists are refused so that a list decodes only as what putValue could
        // have written.
        if (!value(item) || std::holds_alternative<ObjectHandle>(item) ||
            std::holds_alternative<ValueList>(item))
            return false;
        // The constexpr filter lets this compile for every alternative of Value, though only
        // scalars get here after the check above.
        std::visit(
            [&](auto&& scalar) {
                using T = std::decay_t<decltype(scalar)>;
                if constexpr (!std::is_same_v<T, ObjectHandle> && !std::is_same_v<T, ValueList>)
                    list.items.append(std::move(scalar));
            },
            std::move(item));
    }
    out = std::move(list);
    return true;
}

// Reserves a frame's header; end() fills it in once the body is written, or takes the frame
// back and refuses it when the body is longer than the other end accepts.
class Frame {
public:
    // The zero length is only a placeholder; m_start remembers where it lies so that end() can
    // overwrite it.
    explicit Frame(std::string& out) : m_out(out), m_start(out.size()) { put<quint32>(out, 0); }
    void end(quint32 limit, const char* what) {
        // The 4-byte header is not counted: a frame started on an empty string that ends with 10
        // bytes in out has a 6-byte body.
        const size_t body = m_out.size() - m_start - kHeaderSize;
        if (body > limit) {
            // Cutting out back to m_start drops the header and the partial body, leaving out as it
            // was before this frame when the Fault leaves.
            m_out.resize(m_start);
            refuse(QStringLiteral("The %1 takes %2 bytes; at most %3 can be sent.")
                       .arg(QLatin1String(what))
                       .arg(body)
                       .arg(limit));
        }
        const quint32 n = quint32(body);
        // memcpy writes the length without assuming out's storage is aligned for a quint32.
        std::memcpy(m_out.data() + m_start, &n, sizeof n);
    }
    [[noreturn]] static void refuse(const QString& why) { throw Fault(ErrorKind::Protocol, why); }

private:
    std::string& m_out;
    size_t m_start;
};

// The greeting in the layout of the first protocol: a call of this member with one whole number.
constexpr std::string_view kGreetingMember = "TamblorSheetsProtocol";

} // namespace

// The member and argument limits are checked before Frame writes anything, so these refusals leave
// out unchanged; both limits are 0xFFFF, the most the 16-bit fields can hold.
void appendRequest(std::string& out, ObjectHandle handle, std::string_view member, CallKind kind,
                   const Value* arguments, int count, quint8 flags) {
    if (member.size() > kMaxMemberLength)
        Frame::refuse(QStringLiteral("The member name is %1 characters long; at most %2 can be "
                                     "sent.")
                          .arg(member.size())
                          .arg(kMaxMemberLength));
    if (count < 0 || count > kMaxArguments)
        Frame::refuse(QStringLiteral("The call has %1 arguments; at most %2 can be sent.")
                          .arg(count)
                          .arg(kMaxArguments));
    Frame frame(out);
    put(out, handle.id);
    put<quint16>(out, quint16(member.size()));
    out.append(member);
    put(out, kind);
    put<quint16>(out, quint16(count));
    for (int i = 0; i < count; ++i)
        putValue(out, arguments[i]);
    // Flags come last, after the values, which is where decodeRequest expects them.
    put<quint8>(out, flags);
    frame.end(kMaxRequest, "call");
}

void appendReply(std::string& out, const Reply& reply) {
    Frame frame(out);
    // ok wins over skipped: a reply with both set is sent as status 0.
    put<quint8>(out, reply.ok ? 0 : reply.skipped ? 2 : 1);
    if (reply.ok)
        putValue(out, reply.value);
    else if (!reply.skipped)
        putText(out, reply.description);
    frame.end(kMaxFrame, "answer");
}

// On false, out may already hold some fields of the damaged body.
bool decodeRequest(std::string_view body, Request& out) {
    Reader r(body);
    quint16 nameLength = 0, count = 0;
    std::string_view name;
    if (!r.get(out.handle.id) || !r.get(nameLength) || !r.bytes(nameLength, name) ||
        !r.get(out.kind) || !r.get(count))
        return false;
    // kind was copied as a raw byte, so any value other than 0 or 1 is refused here.
    if (out.kind != CallKind::Get && out.kind != CallKind::Put)
        return false;
    out.member.assign(name);
    out.arguments.clear();
    // count comes from the body, but each value must be read whole, so a count beyond what the
    // body holds ends in false at the first missing value.
    for (int i = 0; i < count; ++i) {
        Value v;
        if (!r.value(v))
            return false;
        out.arguments.append(std::move(v));
    }
    // Only the Conditional and Keep bits may be set, e.g. flags 3 passes and 4 is refused, and no
    // byte may follow the flags.
    return r.get(out.flags) && (out.flags & ~(Conditional | Keep)) == 0 && r.atEnd();
}

bool decodeReply(std::string_view body, Reply& out) {
    Reader r(body);
    quint8 status = 0;
    if (!r.get(status) || status > 2)
        return false;
    out.ok = status == 0;
    out.skipped = status == 2;
    // Status 0 reads a value and status 1 a description; status 2 reads nothing, and in every case
    // the body must then be used up.
    const bool read = out.ok ? r.value(out.value) : out.skipped || r.text(out.description);
    return read && r.atEnd();
}

// header must point at kHeaderSize readable bytes; memcpy avoids an unaligned read and keeps the
// host byte order the sender wrote.
quint32 frameLength(const char* header) {
    quint32 n = 0;
    std::memcpy(&n, header, sizeof n);
    return n;
}

// The name length and argument count are single bytes here, where appendRequest writes 16-bit
// fields; decodeGreeting accepts only this exact layout.
void appendGreeting(std::string& out, qint32 version) {
    Frame frame(out);
    put<quint32>(out, kApplicationHandle.id);
    put<quint8>(out, quint8(kGreetingMember.size()));
    out.append(kGreetingMember);
    put(out, CallKind::Get);
    put<quint8>(out, 1);
    putValue(out, Value{version});
    frame.end(kMaxRequest, "greeting");
}

std::optional<qint32> decodeGreeting(std::string_view body) {
    std::string expected;
    // A greeting built with version 0 gives the expected bytes, with the version as its last four.
    // With the 21-character member name the frame is 37 bytes, so the body must be 33 bytes, its
    // first 29 must match, and the version is read from body offset 29.
    appendGreeting(expected, 0);
    const size_t versionAt = expected.size() - sizeof(qint32);
    if (body.size() + kHeaderSize != expected.size() ||
        body.substr(0, versionAt - kHeaderSize) !=
            std::string_view(expected).substr(kHeaderSize, versionAt - kHeaderSize))
        return std::nullopt;
    qint32 version = 0;
    std::memcpy(&version, body.data() + versionAt - kHeaderSize, sizeof version);
    return version;
}

// A body that is no greeting at all gets a fault reply and the connection is not accepted.
GreetingAnswer answerGreeting(std::string_view firstBody, qint32 ownVersion) {
    const std::optional<qint32> version = decodeGreeting(firstBody);
    if (!version)
        return {Reply{false,
                      {},
                      QStringLiteral("This tamblor-sheets speaks automation protocol version %1 "
                                     "and the caller an older one: the program and tamblor-sheets "
                                     "come from different builds.")
                          .arg(ownVersion)},
                false};
    // Either way the caller learns this end's version and tells its user.
    return {Reply{true, Value{ownVersion}, {}}, *version == ownVersion};
}

// A fault reply comes from an end that did not recognise the greeting, so its text is passed on;
// an ok reply must carry a whole number to be compared.
void checkGreetingReply(std::string_view body, qint32 ownVersion) {
    Reply reply;
    if (!decodeReply(body, reply))
        Frame::refuse(QStringLiteral("The spreadsheet application sent a damaged answer."));
    if (!reply.ok)
        Frame::refuse(QStringLiteral("The spreadsheet application does not speak this program's "
                                     "automation protocol (version %1): the two come from "
                                     "different builds. (%2)")
                          .arg(ownVersion)
                          .arg(reply.description));
    const auto* version = std::get_if<qint32>(&reply.value);
    if (!version)
        Frame::refuse(QStringLiteral("The spreadsheet application sent a damaged answer."));
    // The server answers ok with its own version even when the versions differ, so this comparison
    // is where this side finds the mismatch.
    if (*version != ownVersion)
        Frame::refuse(QStringLiteral("The spreadsheet application speaks automation protocol "
                                     "version %1 and this program version %2: the two come from "
                                     "different builds.")
                          .arg(*version)
                          .arg(ownVersion));
}

} // namespace tamblor::sheets::protocol::wire
