#pragma once

#include "sheets/protocol/Value.h"

#include <QList>
#include <optional>
#include <string>
#include <string_view>

namespace tamblor::sheets::protocol {

// The messages on an automation connection. Every message is a frame: a 32-bit length (host byte
// order, both ends run on one machine) followed by that many bytes of body.
//   greeting:     the first frame a client sends; it names the protocol version (below)
//   request body: u32 handle, u16 member length, member (ASCII), u8 kind, u16 count, values,
//                 u8 flags (CallFlag)
//   reply body:   u8 status (0 = value follows, 1 = fault description follows, 2 = not carried
//                 out), value or text
//   value:        u8 tag, then nothing | u8 | i32 | f64 | u32 length + UTF-8 | u32 handle
// The greeting and the reply keep the layout of the first, unversioned protocol: a greeting is a
// call of the application's member "TamblorSheetsProtocol" with the version as its argument, so
// that builds from before versions answer it with a fault instead of misreading it, and a reply
// reaches such a build readably.
namespace wire {

// Raised whenever a frame's layout changes.
inline constexpr qint32 kVersion = 3;

inline constexpr int kHeaderSize = 4;
// The largest reply body; a larger answer is refused by the encoder.
inline constexpr quint32 kMaxFrame = 16u * 1024u * 1024u;
// The largest request body: far above any call's paths and names, and small enough that a
// server holding many half-sent calls stays small.
inline constexpr quint32 kMaxRequest = 1024u * 1024u;
inline constexpr size_t kMaxMemberLength = 0xFFFF;
inline constexpr int kMaxArguments = 0xFFFF;

// How a call depends on the calls sent before it. A caller may send calls without waiting for
// their answers; the calls since the last one without Conditional form a chain.
enum CallFlag : quint8 {
    // Carried out only when every call of its chain before it succeeded; otherwise answered as
    // not carried out. A call without it starts a new chain.
    Conditional = 1,
    // The object it returns is known to the later calls of its chain as promiseHandle(i), i its
    // place in the chain (0 for the call that starts it). A result that is no object counts as
    // a failure of the chain.
    Keep = 2,
};

// The handle by which later calls of a chain name the object of its call number index.
inline constexpr quint32 kPromiseBit = 0x80000000u;
constexpr ObjectHandle promiseHandle(quint32 index) {
    return ObjectHandle{kPromiseBit | index};
}
constexpr bool isPromise(ObjectHandle handle) {
    return (handle.id & kPromiseBit) != 0;
}

struct Request {
    ObjectHandle handle;
    std::string member;
    CallKind kind = CallKind::Get;
    QList<Value> arguments;
    quint8 flags = 0; // CallFlag
};

struct Reply {
    bool ok = true;
    Value value;          // when ok
    QString description;  // when not ok
    bool skipped = false; // not carried out, as an earlier call of its chain failed (not ok)
};

// Append one whole frame (header and body) to out. What the format cannot carry, or what the
// other end would refuse (a body past kMaxRequest or kMaxFrame), throws a Fault of kind
// Protocol and leaves out as it was.
void appendRequest(std::string& out, ObjectHandle handle, std::string_view member, CallKind kind,
                   const Value* arguments, int count, quint8 flags = 0);
void appendReply(std::string& out, const Reply& reply);

// Decode one body; false when it is malformed.
bool decodeRequest(std::string_view body, Request& out);
bool decodeReply(std::string_view body, Reply& out);

// The body length that a header announces.
quint32 frameLength(const char* header);

// The greeting a client sends before its first call.
void appendGreeting(std::string& out, qint32 version = kVersion);
// The version a greeting names; nothing when the body is no greeting.
std::optional<qint32> decodeGreeting(std::string_view body);

// How a server answers the first frame of a connection.
struct GreetingAnswer {
    Reply reply;
    bool accepted = false; // false: close the connection once the reply is sent
};
GreetingAnswer answerGreeting(std::string_view firstBody, qint32 ownVersion = kVersion);

// Checks the server's answer to the greeting; throws a Fault of kind Protocol, saying which
// versions meet, when the two ends come from different builds.
void checkGreetingReply(std::string_view body, qint32 ownVersion = kVersion);

} // namespace wire
} // namespace tamblor::sheets::protocol
