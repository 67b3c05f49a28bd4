#pragma once

#include <QString>

namespace tamblor::platform {

// True when the path (a file or a folder) can be asked for its time of last change; never
// throws.
bool FileFound(const QString& path);

} // namespace tamblor::platform
