#include "QtSettingsStore.h"

#include "SettingsWriteError.h"

#include <QSettings>
#include <QStandardPaths>

namespace tamblor::platform {

QString QtSettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Harrowick.conf");
}

QtSettingsStore::QtSettingsStore(QString filePath, QString group)
    : m_filePath(std::move(filePath)), m_group(std::move(group)) {}

// A QSettings per call: every read sees the file as it is now (another copy of the program may
// have written it), and nothing is held open.
QString QtSettingsStore::read(SettingKey key, const QString& defaultText) {
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.beginGroup(m_group);
    const QVariant value = settings.value(QLatin1String(settingInfo(key).name));
    if (!value.isValid())
        return defaultText;
    // A value that a hand-edited file holds as a list reads as its joined text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void QtSettingsStore::write(SettingKey key, const QString& value) {
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.beginGroup(m_group);
    settings.setValue(QLatin1String(settingInfo(key).name), value);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw SettingsWriteError(
            QStringLiteral("The settings file %1 could not be written.").arg(m_filePath));
    }
}

} // namespace tamblor::platform
