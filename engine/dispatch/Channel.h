#pragma once

#include "sheets/protocol/Member.h"
#include "sheets/protocol/Value.h"

#include <initializer_list>

namespace tamblor::engine::dispatch {

using sheets::protocol::CallKind;
using sheets::protocol::Member;
using sheets::protocol::ObjectHandle;
using sheets::protocol::Value;

// The way member calls reach one application instance: by member, on an object handle.
// A refused call, a dead instance or one that does not answer in time throws AutomationError.
class Channel {
public:
    virtual ~Channel() = default;
    virtual Value call(ObjectHandle target, Member member, CallKind kind,
                       std::initializer_list<Value> arguments) = 0;
};

} // namespace tamblor::engine::dispatch
