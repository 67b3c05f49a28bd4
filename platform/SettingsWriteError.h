#pragma once

#include <QString>
#include <stdexcept>

namespace tamblor::platform {

// The settings store refused a write; the description names the store's file.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

} // namespace tamblor::platform
