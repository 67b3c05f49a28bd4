#pragma once

#include "automation/Value.h"

#include <initializer_list>
#include <string_view>

namespace tamblor::engine::dispatch {

using sheets::automation::CallKind;
using sheets::automation::ObjectHandle;
using sheets::automation::Value;

// The way member calls reach one application instance: by member name, on an object handle.
// A refused call, a dead instance or one that does not answer in time throws AutomationError.
class Channel {
public:
    virtual ~Channel() = default;
    virtual Value call(ObjectHandle target, std::string_view member, CallKind kind,
                       std::initializer_list<Value> arguments) = 0;
};

} // namespace tamblor::engine::dispatch
