#pragma once

#include <QString>
#include <stdexcept>

namespace tamblor::sheets::protocol {

// What went wrong, so that callers can tell failures apart without reading the text.
enum class FaultKind {
    Refused,  // the application refused a member call; its own text, shown unchanged
    System,   // the system refused an operation on a socket or the runtime folder
    Protocol, // the other end speaks another version, or a message cannot be encoded
};

// A failure of the automation protocol or of a member call; the description is shown to the
// caller unchanged.
class Fault : public std::runtime_error {
public:
    explicit Fault(const QString& description) : Fault(FaultKind::Refused, description) {}
    Fault(FaultKind kind, const QString& description)
        : std::runtime_error(description.toStdString()), m_kind(kind), m_description(description) {}
    FaultKind kind() const { return m_kind; }
    const QString& description() const { return m_description; }

private:
    FaultKind m_kind;
    QString m_description;
};

} // namespace tamblor::sheets::protocol
