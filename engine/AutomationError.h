#pragma once

#include "sheets/protocol/Error.h"

namespace tamblor::engine {

// A failed member call of a spreadsheet application. The description is the application's own
// text, shown unchanged in the error report box.
class AutomationError : public Error {
public:
    using Kind = ErrorKind;

    explicit AutomationError(const QString& description, Kind kind = Kind::Refused)
        : Error(kind, description) {}
    bool applicationGone() const { return kind() == Kind::ApplicationGone; }
};

} // namespace tamblor::engine
