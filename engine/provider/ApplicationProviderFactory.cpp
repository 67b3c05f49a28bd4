/*
 * Decides which spreadsheet implementation stands for "Excel.Application" and builds its provider.
 * The setting text "builtin" or "calc" decides outright; any other text falls back to whether Calc
 * is available. Only then is calcAvailable consulted, which asks whether soffice is installed when
 * Calc support is compiled in. The kind is then turned into a Calc provider, an
 * UnavailableProvider in builds without Calc, or the built-in program's provider.
 */
#include "engine/provider/ApplicationProviderFactory.h"

#include "engine/AutomationError.h"
#include "engine/builtin/BuiltinApplicationProvider.h"
#include "engine/provider/UnavailableProvider.h"
#include "platform/SettingsStore.h"

#ifdef TAMBLOR_HAVE_CALC
#include "engine/calc/CalcApplicationProvider.h"
#include "engine/calc/CalcInstalled.h"
#endif

namespace tamblor::engine {

bool calcAvailable() {
#ifdef TAMBLOR_HAVE_CALC
    return calc::calcInstalled();
#else
    return false;
#endif
}

ApplicationKind resolveApplicationKind(const QString& setting, bool calcIsAvailable) {
    const QString choice = setting.trimmed().toLower();
    if (choice == QLatin1String("builtin"))
        return ApplicationKind::Builtin;
    if (choice == QLatin1String("calc"))
        return ApplicationKind::Calc;
    // An empty or unknown setting, e.g. "excel", picks Calc only when it is available.
    return calcIsAvailable ? ApplicationKind::Calc : ApplicationKind::Builtin;
}

ApplicationKind resolveApplicationKind(platform::SettingsStore& settings) {
    const QString setting = settings.read(platform::SettingKey::SpreadsheetApplication, QString());
    const QString choice = setting.trimmed().toLower();
    // Only an open choice costs the look for soffice.
    if (choice == QLatin1String("builtin") || choice == QLatin1String("calc"))
        return resolveApplicationKind(setting, false);
    // Only here can calcAvailable run, so an explicit setting never checks for soffice.
    return resolveApplicationKind(setting, calcAvailable());
}

std::unique_ptr<ApplicationProvider> makeApplicationProvider(platform::SettingsStore& settings,
                                                             const QString& programFolder) {
    return makeApplicationProvider(resolveApplicationKind(settings), programFolder);
}

std::unique_ptr<ApplicationProvider> makeApplicationProvider(ApplicationKind kind,
                                                             const QString& programFolder) {
    if (kind == ApplicationKind::Calc) {
#ifdef TAMBLOR_HAVE_CALC
        return std::make_unique<calc::CalcApplicationProvider>();
#else
        // Calc was asked for but is not part of this build: creating fails, so the start-up
        // check tells the user that no spreadsheet application can be created.
        return std::make_unique<UnavailableProvider>(
            QStringLiteral("LibreOffice Calc support is not part of this build of Tamblor."),
            SpreadsheetProduct::LibreOfficeCalc);
#endif
    }
    // Every kind but Calc lands here, with the program located inside programFolder.
    builtin::BuiltinApplicationProvider::Options options;
    options.program = builtin::BuiltinApplicationProvider::programIn(programFolder);
    return std::make_unique<builtin::BuiltinApplicationProvider>(std::move(options));
}

} // namespace tamblor::engine
