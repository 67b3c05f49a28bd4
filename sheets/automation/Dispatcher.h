#pragma once

#include "sheets/protocol/Fault.h"
#include "sheets/protocol/Value.h"

#include <QList>
#include <string_view>

namespace tamblor::sheets::automation {

// The server speaks the protocol's vocabulary.
using protocol::CallKind;
using protocol::Fault;
using protocol::kApplicationHandle;
using protocol::ObjectHandle;
using protocol::Value;

// Carries out member calls on an application's objects. Members are named as late binding names
// them and looked up without regard to case. A refused call throws Fault.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual Value invoke(ObjectHandle target, std::string_view member, CallKind kind,
                         const QList<Value>& arguments) = 0;
};

} // namespace tamblor::sheets::automation
