#pragma once

#include "engine/provider/ApplicationProviderFactory.h"

#include <functional>
#include <map>
#include <optional>

namespace tamblor::engine {

// "Excel.Application" as the setting "SpreadsheetApplication" names it at the moment it is
// asked for: every run reads the setting anew, so a choice made in the options window takes
// effect on the next run, not only after a restart. Each implementation is made once and kept.
class ChosenApplicationProvider final : public ApplicationProvider {
public:
    using Maker = std::function<std::unique_ptr<ApplicationProvider>(ApplicationKind)>;

    ChosenApplicationProvider(platform::SettingsStore& settings, Maker make,
                              std::function<bool()> isCalcAvailable = calcAvailable);

    std::shared_ptr<SpreadsheetApplication> create() override { return current().create(); }
    std::shared_ptr<SpreadsheetApplication> attach() override { return current().attach(); }
    QString applicationName() const override { return current().applicationName(); }
    SpreadsheetProduct product() const override { return current().product(); }

    // The implementation the setting names now.
    ApplicationKind kind() const;

private:
    ApplicationProvider& current() const;

    platform::SettingsStore& m_settings;
    Maker m_make;
    std::function<bool()> m_isCalcAvailable;
    // Looked for once, when the setting first leaves the choice to the machine.
    mutable std::optional<bool> m_calcAvailable;
    mutable std::map<ApplicationKind, std::unique_ptr<ApplicationProvider>> m_made;
};

// The provider the window's runs use: the setting read per run, the built-in application the
// tamblor-sheets program in programFolder.
std::unique_ptr<ApplicationProvider>
makeChosenApplicationProvider(platform::SettingsStore& settings, const QString& programFolder);

} // namespace tamblor::engine
