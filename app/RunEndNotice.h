#pragma once

#include <QString>
#include <chrono>
#include <functional>

namespace tamblor::platform {
class NotificationService;
}

namespace tamblor::app {

// Says by a desktop notification that a long run has ended, when the user is looking elsewhere:
// the run took longer than `longRun` and the main window is not the active window at its end.
class RunEndNotice {
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    // Without a service nothing is sent.
    RunEndNotice(platform::NotificationService* service, std::chrono::milliseconds longRun,
                 Clock now);

    void runStarted();
    // Returns whether the notification was sent.
    bool runEnded(bool windowActive);

    static QString summary();
    static QString body();

private:
    platform::NotificationService* m_service;
    std::chrono::milliseconds m_longRun;
    Clock m_now;
    std::chrono::milliseconds m_started{-1};
};

// Whether a run of that length, ending with the window active or not, is worth a notification.
bool worthNotifying(std::chrono::milliseconds elapsed, std::chrono::milliseconds longRun,
                    bool windowActive);

} // namespace tamblor::app
