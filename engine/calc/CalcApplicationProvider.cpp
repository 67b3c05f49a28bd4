/*
 * Starts and finds LibreOffice Calc instances. create fills a CalcSession::Start with a fresh pipe
 * name, a profile folder and log file named after it, the record file and the start limit, and
 * wraps the session in a CalcApplication. attach walks the names in the record file from the last
 * back to the first and returns the first session that attaches, removing the record entry and
 * profile folder of each one that fails.
 */
#include "engine/calc/CalcApplicationProvider.h"

#include "engine/calc/CalcApplication.h"
#include "engine/calc/InstanceRecord.h"

#include <QDir>
#include <QRandomGenerator>
#include <unistd.h>

namespace tamblor::engine::calc {

namespace {

// The process id plus 32 random bits as eight hex digits keep names apart across processes and
// within one; pid 4711 might give tamblor-calc-4711-00a3f2c1.
QString newPipeName() {
    return QStringLiteral("tamblor-calc-%1-%2")
        .arg(getpid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

CalcApplicationProvider::CalcApplicationProvider(QString stateDir,
                                                 std::chrono::milliseconds startLimit)
    : m_stateDir(std::move(stateDir)), m_startLimit(startLimit) {}

QString CalcApplicationProvider::recordFile() const {
    return m_stateDir + QStringLiteral("/instances");
}

std::shared_ptr<SpreadsheetApplication> CalcApplicationProvider::create() {
    const QString program = sofficeProgram();
    // Empty when soffice is neither in the program folder nor on the search path.
    if (program.isEmpty())
        throw AutomationError(QStringLiteral("LibreOffice (soffice) is not installed."),
                              AutomationError::Kind::ApplicationGone);
    CalcSession::Start start;
    start.launch.program = program;
    start.launch.pipeName = newPipeName();
    start.launch.profileDir = m_stateDir + QLatin1Char('/') + start.launch.pipeName;
    start.launch.logFile = start.launch.profileDir + QStringLiteral("/soffice.log");
    // Without a display soffice runs without windows in any case; --headless says so.
    start.launch.headless = qEnvironmentVariableIsEmpty("DISPLAY");
    start.recordFile = recordFile();
    start.limit = m_startLimit;
    return std::make_shared<CalcApplication>(std::make_shared<CalcSession>(std::move(start)));
}

std::shared_ptr<SpreadsheetApplication> CalcApplicationProvider::attach() {
    InstanceRecord record(recordFile());
    QStringList names = record.names();
    // Reverse iteration tries the last name recorded first.
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        try {
            return std::make_shared<CalcApplication>(CalcSession::attach(*it));
        } catch (const AutomationError&) {
            // Ended by the user or crashed: its record and profile are of no further use.
            record.remove(*it);
            QDir(m_stateDir + QLatin1Char('/') + *it).removeRecursively();
        }
    }
    // Reached when the record holds no names or every attach failed.
    throw AutomationError(
        QStringLiteral("No LibreOffice instance started by this program is running."));
}

} // namespace tamblor::engine::calc
