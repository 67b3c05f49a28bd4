#pragma once

#include <QString>
#include <stdexcept>

namespace tamblor::sheets {

// A refused model operation (a bad sheet name, a file that is not a picture, a damaged package,
// ...). The description is a complete sentence meant for the user.
class ModelError : public std::runtime_error {
public:
    explicit ModelError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

// A save refused because the user may not write the file there; saving under another name can
// still succeed.
class ReadOnlyFileError : public ModelError {
public:
    using ModelError::ModelError;
};

} // namespace tamblor::sheets
