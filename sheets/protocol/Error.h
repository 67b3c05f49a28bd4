#pragma once

#include <QString>
#include <stdexcept>

namespace tamblor {

// What went wrong, so that callers and tests can tell failures apart without reading the text.
enum class ErrorKind {
    // The application refused a call or an operation; its own text, shown unchanged. Later calls
    // may succeed.
    Refused,
    // The application is not running: it could not be started, or it has ended. Every later call
    // to it fails the same way.
    ApplicationGone,
    // The system refused an operation on a socket or the runtime folder.
    System,
    // The other end speaks another protocol version, or a message cannot be encoded.
    Protocol,
    // The file cannot be opened as a workbook: it is none, it is damaged, protected or of an
    // older format.
    NotAWorkbook,
    // The file is not a picture a workbook can hold, or its image data is damaged.
    NotAPicture,
    // The user may not write the file there; saving under another name can still succeed.
    ReadOnlyFile,
};

// Every failure the program reports: a complete sentence meant for the user, shown unchanged in
// the error report box, and its kind. The automation protocol, the built-in model and the
// program's interface to a spreadsheet application raise it under their own names (Fault,
// ModelError, AutomationError), so that each layer catches what it answers for.
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& description)
        : std::runtime_error(description.toStdString()), m_kind(kind), m_description(description) {}
    ErrorKind kind() const { return m_kind; }
    const QString& description() const { return m_description; }

private:
    ErrorKind m_kind;
    QString m_description;
};

} // namespace tamblor
