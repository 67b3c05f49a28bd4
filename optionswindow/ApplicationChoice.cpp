/*
 * Keeps the spreadsheet application choice in the settings store. current resolves the stored word
 * together with whether Calc is installed. choose writes the word and turns a refused write into
 * one message box and a false result.
 */
#include "optionswindow/ApplicationChoice.h"

#include "guard/Guard.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"
#include "platform/SettingsWriteError.h"

namespace tamblor::optionswindow {

using platform::SettingKey;

ApplicationChoice::ApplicationChoice(platform::SettingsStore& settings,
                                     platform::MessageBoxService& boxes, bool calcInstalled)
    : m_settings(settings), m_boxes(boxes), m_calcInstalled(calcInstalled) {}

engine::ApplicationKind ApplicationChoice::current() const {
    return engine::resolveApplicationKind(m_settings.read(SettingKey::SpreadsheetApplication),
                                          m_calcInstalled);
}

bool ApplicationChoice::choose(engine::ApplicationKind kind) {
    // Any kind other than Calc is stored as builtin.
    const QString word =
        kind == engine::ApplicationKind::Calc ? QStringLiteral("calc") : QStringLiteral("builtin");
    try {
        m_settings.write(SettingKey::SpreadsheetApplication, word);
    } catch (const platform::SettingsWriteError& error) {
        m_boxes.ok(guard::describe(error));
        return false;
    }
    return true;
}

} // namespace tamblor::optionswindow
