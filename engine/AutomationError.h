#pragma once

#include <QString>
#include <stdexcept>

namespace tamblor::engine {

// A failed member call of a spreadsheet application. The description is the application's own
// text, shown unchanged in the error report box.
class AutomationError : public std::runtime_error {
public:
    enum class Kind {
        // The call failed; the application runs on and later calls may succeed.
        Failed,
        // The application is not running: it could not be started, or it has ended. Every later
        // call to it fails the same way.
        ApplicationGone,
    };

    explicit AutomationError(const QString& description, Kind kind = Kind::Failed)
        : std::runtime_error(description.toStdString()), m_description(description), m_kind(kind) {}
    const QString& description() const { return m_description; }
    Kind kind() const { return m_kind; }
    bool applicationGone() const { return m_kind == Kind::ApplicationGone; }

private:
    QString m_description;
    Kind m_kind;
};

} // namespace tamblor::engine
