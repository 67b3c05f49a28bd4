#include "platform/QtSettingsStore.h"

#include "platform/SettingsWriteError.h"

#include <QSettings>
#include <QStandardPaths>

namespace tamblor::platform {

QString QtSettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Harrowick.conf");
}

QtSettingsStore::QtSettingsStore(QString filePath, QString group)
    : m_filePath(std::move(filePath)), m_group(std::move(group)),
      m_settings(std::make_unique<QSettings>(m_filePath, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

// sync() before a read picks up what another copy of the program wrote since; it re-reads the
// file only when the file changed, and writes nothing when nothing is pending.
QString QtSettingsStore::read(SettingKey key, const QString& defaultText) {
    m_settings->sync();
    const QVariant value =
        m_settings->value(m_group + QLatin1Char('/') + QLatin1String(settingInfo(key).name));
    if (!value.isValid())
        return defaultText;
    // A value that a hand-edited file holds as a list reads as its joined text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void QtSettingsStore::write(const QList<QPair<SettingKey, QString>>& values) {
    // Start-up writes back the values it has just restored; when the file already holds them,
    // there is nothing to write and no flush to wait for.
    m_settings->sync();
    bool changes = false;
    QList<QPair<QString, QVariant>> previous;
    for (const auto& [key, value] : values) {
        const QString name = m_group + QLatin1Char('/') + QLatin1String(settingInfo(key).name);
        const QVariant stored = m_settings->value(name);
        changes = changes || !stored.isValid() || stored.toString() != value;
        previous.append({name, stored});
    }
    if (!changes)
        return;
    for (const auto& [key, value] : values)
        m_settings->setValue(m_group + QLatin1Char('/') + QLatin1String(settingInfo(key).name),
                             value);
    // One file write for the whole group: each write of the file costs a flush to the disk.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return;
    // Take the refused values back so that reads go on returning what the file holds.
    for (auto it = previous.crbegin(); it != previous.crend(); ++it) {
        if (it->second.isValid())
            m_settings->setValue(it->first, it->second);
        else
            m_settings->remove(it->first);
    }
    throw SettingsWriteError(
        QStringLiteral("The settings file %1 could not be written.").arg(m_filePath));
}

} // namespace tamblor::platform
