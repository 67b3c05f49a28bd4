#pragma once

#include "sheets/protocol/Error.h"

namespace tamblor::sheets {

// A refused model operation (a bad sheet name, a file that is not a picture, a damaged package,
// ...).
class ModelError : public Error {
public:
    explicit ModelError(const QString& description, ErrorKind kind = ErrorKind::Refused)
        : Error(kind, description) {}
};

// A save refused because the user may not write the file there; caught apart from other
// refusals, since saving under another name can still succeed.
class ReadOnlyFileError : public ModelError {
public:
    explicit ReadOnlyFileError(const QString& description)
        : ModelError(description, ErrorKind::ReadOnlyFile) {}
};

} // namespace tamblor::sheets
