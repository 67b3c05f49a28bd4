#pragma once

#include "sheets/protocol/Error.h"

namespace tamblor::sheets::protocol {

// A failure of the automation protocol or of a member call.
class Fault : public Error {
public:
    explicit Fault(const QString& description) : Error(ErrorKind::Refused, description) {}
    Fault(ErrorKind kind, const QString& description) : Error(kind, description) {}
};

} // namespace tamblor::sheets::protocol
