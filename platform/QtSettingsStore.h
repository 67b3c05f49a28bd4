#pragma once

#include "SettingsStore.h"

#include <QString>

namespace tamblor::platform {

// The store as an INI file: one group holds every key of the program.
class QtSettingsStore final : public SettingsStore {
public:
    // The per-user file: $XDG_CONFIG_HOME/Harrowick.conf.
    static QString defaultFilePath();

    explicit QtSettingsStore(QString filePath, QString group = QStringLiteral("Tamblor"));
    using SettingsStore::read;
    QString read(SettingKey key, const QString& defaultText) override;
    void write(SettingKey key, const QString& value) override;

private:
    QString m_filePath;
    QString m_group;
};

} // namespace tamblor::platform
