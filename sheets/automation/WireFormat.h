#pragma once

#include "Value.h"

#include <QList>
#include <string>
#include <string_view>

namespace tamblor::sheets::automation {

// The messages on an automation connection. Every message is a frame: a 32-bit length (host byte
// order, both ends run on one machine) followed by that many bytes of body.
//   request body: u32 handle, u8 member length, member (ASCII), u8 kind, u8 count, values
//   reply body:   u8 status (0 = value follows, 1 = fault description follows), value or text
//   value:        u8 tag, then nothing | u8 | i32 | f64 | u32 length + UTF-8 | u32 handle
namespace wire {

inline constexpr quint32 kMaxFrame = 16u * 1024u * 1024u;
inline constexpr int kHeaderSize = 4;

struct Request {
    ObjectHandle handle;
    std::string member;
    CallKind kind = CallKind::Get;
    QList<Value> arguments;
};

struct Reply {
    bool ok = true;
    Value value;         // when ok
    QString description; // when not ok
};

// Appends one whole frame (header and body) to out.
void appendRequest(std::string& out, ObjectHandle handle, std::string_view member, CallKind kind,
                   const Value* arguments, int count);
void appendReply(std::string& out, const Reply& reply);

// Decode one body; false when it is malformed.
bool decodeRequest(std::string_view body, Request& out);
bool decodeReply(std::string_view body, Reply& out);

// The body length that a header announces.
quint32 frameLength(const char* header);

} // namespace wire
} // namespace tamblor::sheets::automation
