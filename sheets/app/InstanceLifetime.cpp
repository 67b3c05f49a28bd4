/*
 * Each event updates one state field and then re-checks the end condition; finish calls the end
 * callback at most once, guarded by m_ended.
 */
#include "sheets/app/InstanceLifetime.h"

namespace tamblor::sheets::app {

void InstanceLifetime::connectionsChanged(int count) {
    m_connections = count;
    if (count > 0)
        m_everConnected = true;
    check();
}

void InstanceLifetime::visibilityChanged(bool visible) {
    m_visible = visible;
    check();
}

void InstanceLifetime::windowClosed() {
    finish();
}

void InstanceLifetime::startTimeElapsed() {
    m_startElapsed = true;
    check();
}

void InstanceLifetime::check() {
    // An invisible, unconnected instance ends only after a caller has connected once or the start
    // wait has passed.
    if (!m_visible && m_connections == 0 && (m_everConnected || m_startElapsed))
        finish();
}

void InstanceLifetime::finish() {
    if (m_ended)
        return;
    m_ended = true;
    m_end();
}

} // namespace tamblor::sheets::app
