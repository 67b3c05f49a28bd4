#pragma once

#include <QString>
#include <stdexcept>

namespace tamblor::engine {

// A failed member call of a spreadsheet application. The description is the application's own
// text, shown unchanged in the error report box.
class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace tamblor::engine
