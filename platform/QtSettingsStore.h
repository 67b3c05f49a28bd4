#pragma once

#include "platform/SettingsStore.h"

#include <QSettings>
#include <QString>
#include <memory>

namespace tamblor::platform {

// The store as an INI file: one group holds every key of the program.
class QtSettingsStore final : public SettingsStore {
public:
    // The per-user file: $XDG_CONFIG_HOME/Harrowick.conf.
    static QString defaultFilePath();

    explicit QtSettingsStore(QString filePath, QString group = QStringLiteral("Tamblor"));
    ~QtSettingsStore() override;
    using SettingsStore::read;
    QString read(SettingKey key, const QString& defaultText) override;
    using SettingsStore::write;
    void write(const QList<QPair<SettingKey, QString>>& values) override;

private:
    QString m_filePath;
    QString m_group;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tamblor::platform
