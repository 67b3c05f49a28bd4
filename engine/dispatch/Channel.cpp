/*
 * Gives Channel its default post() and postForObject() on top of the one abstract call(), and
 * turns an answer into an object handle. The default postForObject() waits for call() and fills
 * the new cell at once, so a channel that defers must override it to hand out a cell before its
 * answer exists.
 */
#include "engine/dispatch/Channel.h"

#include "engine/AutomationError.h"

namespace tamblor::engine::dispatch {

void Channel::post(ObjectHandle target, Member member, CallKind kind,
                   std::initializer_list<Value> arguments) {
    call(target, member, kind, arguments);
}

HandleCell Channel::postForObject(ObjectHandle target, Member member, CallKind kind,
                                  std::initializer_list<Value> arguments) {
    return std::make_shared<ObjectHandle>(objectOf(call(target, member, kind, arguments)));
}

ObjectHandle objectOf(const Value& value) {
    if (const auto* h = std::get_if<ObjectHandle>(&value))
        return *h;
    // An empty answer means the object is absent; any other type that is not a handle is reported
    // as a wrong answer.
    if (std::holds_alternative<std::monostate>(value))
        throw AutomationError(QStringLiteral("The object does not exist (no workbook is open)."));
    throw AutomationError(
        QStringLiteral("The spreadsheet application answered with a value of the wrong type."));
}

} // namespace tamblor::engine::dispatch
