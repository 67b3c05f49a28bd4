/*
 * Times a run between runStarted and runEnded with the injected clock. It sends one notification
 * when the run was long and the window inactive.
 */
#include "app/RunEndNotice.h"

#include "app/StartUp.h"
#include "platform/NotificationService.h"

namespace tamblor::app {

bool worthNotifying(std::chrono::milliseconds elapsed, std::chrono::milliseconds longRun,
                    bool windowActive) {
    // The run must be strictly longer: with longRun at 30 s, a 30 s run sends nothing, and a 31 s
    // run sends only if the window is inactive.
    return !windowActive && elapsed > longRun;
}

RunEndNotice::RunEndNotice(platform::NotificationService* service,
                           std::chrono::milliseconds longRun, Clock now)
    : m_service(service), m_longRun(longRun), m_now(std::move(now)) {}

void RunEndNotice::runStarted() {
    m_started = m_now();
}

bool RunEndNotice::runEnded(bool windowActive) {
    const auto started = m_started;
    // Reset before the checks, so a second runEnded without a new runStarted sees -1 and sends
    // nothing.
    m_started = std::chrono::milliseconds(-1);
    if (!m_service || started.count() < 0 ||
        !worthNotifying(m_now() - started, m_longRun, windowActive))
        return false;
    m_service->notify(summary(), body());
    return true;
}

QString RunEndNotice::summary() {
    return QLatin1String(kProductName);
}

QString RunEndNotice::body() {
    return QStringLiteral("Inserting images has ended. The workbook is open in the spreadsheet "
                          "application.");
}

} // namespace tamblor::app
