#pragma once

#include <functional>

namespace tamblor::sheets::app {

// When an instance of the built-in application ends: once nobody holds it while it is invisible
// (its last connection closed, or none ever came), or when its user closes its window. A visible
// instance stays for its user however many callers let go of it.
class InstanceLifetime {
public:
    explicit InstanceLifetime(std::function<void()> end) : m_end(std::move(end)) {}

    void connectionsChanged(int count);
    void visibilityChanged(bool visible);
    void windowClosed();
    // The time for a first connection has passed.
    void startTimeElapsed();
    bool ended() const { return m_ended; }

private:
    void check();
    void finish();

    std::function<void()> m_end;
    int m_connections = 0;
    bool m_everConnected = false;
    bool m_startElapsed = false;
    bool m_visible = false;
    bool m_ended = false;
};

} // namespace tamblor::sheets::app
