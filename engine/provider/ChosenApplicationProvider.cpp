/*
 * Rereads the setting on each call and serves that kind's provider, building each kind only once.
 */
#include "engine/provider/ChosenApplicationProvider.h"

#include "platform/SettingsStore.h"

namespace tamblor::engine {

ChosenApplicationProvider::ChosenApplicationProvider(platform::SettingsStore& settings, Maker make,
                                                     std::function<bool()> isCalcAvailable)
    : m_settings(settings), m_make(std::move(make)), m_isCalcAvailable(std::move(isCalcAvailable)) {
}

ApplicationKind ChosenApplicationProvider::kind() const {
    const QString setting =
        m_settings.read(platform::SettingKey::SpreadsheetApplication).trimmed().toLower();
    if (setting == QLatin1String("builtin"))
        return ApplicationKind::Builtin;
    if (setting == QLatin1String("calc"))
        return ApplicationKind::Calc;
    // The availability callback runs at most once, and its answer is kept for later open choices.
    if (!m_calcAvailable)
        m_calcAvailable = m_isCalcAvailable();
    // Both explicit choices have returned already, so the result rests on the cached availability
    // alone.
    return resolveApplicationKind(setting, *m_calcAvailable);
}

ApplicationProvider& ChosenApplicationProvider::current() const {
    const ApplicationKind wanted = kind();
    // The map keeps each kind's provider, so switching back reuses the one made earlier.
    auto& made = m_made[wanted];
    if (!made)
        made = m_make(wanted);
    return *made;
}

std::unique_ptr<ApplicationProvider>
makeChosenApplicationProvider(platform::SettingsStore& settings, const QString& programFolder) {
    return std::make_unique<ChosenApplicationProvider>(
        settings, [programFolder](ApplicationKind kind) {
            return makeApplicationProvider(kind, programFolder);
        });
}

} // namespace tamblor::engine
