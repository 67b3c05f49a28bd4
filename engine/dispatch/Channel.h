#pragma once

#include "sheets/protocol/Member.h"
#include "sheets/protocol/Value.h"

#include <initializer_list>
#include <memory>

namespace tamblor::engine::dispatch {

using sheets::protocol::CallKind;
using sheets::protocol::Member;
using sheets::protocol::ObjectHandle;
using sheets::protocol::Value;

// The handle of an object that a call returns. A call sent without waiting fills it in once its
// answer arrives; until then it holds the name by which the calls sent after it know the object.
using HandleCell = std::shared_ptr<ObjectHandle>;

// The way member calls reach one application instance: by member, on an object handle.
// A refused call, a dead instance or one that does not answer in time throws AutomationError.
class Channel {
public:
    virtual ~Channel() = default;
    virtual Value call(ObjectHandle target, Member member, CallKind kind,
                       std::initializer_list<Value> arguments) = 0;

    // From defer() to the next settle(), post() and postForObject() may return before their
    // call is carried out; the first of them that fails is thrown by the next call(), or by
    // settle(), and the calls sent after it are not carried out. A channel that carries out
    // every call at once ignores both.
    virtual void defer() {}
    // Waits until every call sent so far is carried out, ends deferring, and throws the first
    // failure among them (the end of deferring stands even then).
    virtual void settle() {}

    // A call whose result the caller does not use.
    virtual void post(ObjectHandle target, Member member, CallKind kind,
                      std::initializer_list<Value> arguments);
    // A call that returns an object; one that returns none or something else fails.
    virtual HandleCell postForObject(ObjectHandle target, Member member, CallKind kind,
                                     std::initializer_list<Value> arguments);
};

// The object a call returned; throws AutomationError when it returned none or something else.
ObjectHandle objectOf(const Value& value);

} // namespace tamblor::engine::dispatch
