#pragma once

#include <QString>
#include <stdexcept>

namespace tamblor::sheets::automation {

// A member call that the application refuses; the description is shown to the caller unchanged.
class Fault : public std::runtime_error {
public:
    explicit Fault(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace tamblor::sheets::automation
