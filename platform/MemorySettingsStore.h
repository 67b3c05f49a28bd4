/*
 * Keeps settings in a QMap and logs each written pair in order, so tests can inspect what was
 * written and make writes throw.
 */
#pragma once

#include "platform/SettingsStore.h"
#include "platform/SettingsWriteError.h"

#include <QList>
#include <QMap>
#include <QPair>

namespace tamblor::platform {

// For tests: the store in memory, with every write recorded and an optional refusal.
class MemorySettingsStore final : public SettingsStore {
public:
    using SettingsStore::read;
    QString read(SettingKey key, const QString& defaultText) override {
        return m_values.contains(key) ? m_values.value(key) : defaultText;
    }
    using SettingsStore::write;
    void write(const QList<QPair<SettingKey, QString>>& values) override {
        // A refused write throws before storing anything, so no pair of the batch is kept.
        if (m_refuseWrites)
            throw SettingsWriteError(QStringLiteral("The settings store refused the write."));
        for (const auto& [key, value] : values) {
            m_values.insert(key, value);
            // Every pair is logged, even when its value is unchanged.
            m_writes.append({key, value});
        }
    }

    bool contains(SettingKey key) const { return m_values.contains(key); }
    // set changes values without logging, for arranging a test's starting state.
    void set(SettingKey key, const QString& value) { m_values.insert(key, value); }
    void refuseWrites(bool refuse) { m_refuseWrites = refuse; }
    const QList<QPair<SettingKey, QString>>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

private:
    QMap<SettingKey, QString> m_values;
    QList<QPair<SettingKey, QString>> m_writes;
    bool m_refuseWrites = false;
};

} // namespace tamblor::platform
