#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <sys/types.h>

namespace tamblor::engine::calc {

// How one private soffice instance is started: its own profile and its own pipe, so a
// LibreOffice that the user runs with the default profile is never involved.
struct SofficeLaunch {
    QString program;
    QString profileDir;
    QString pipeName;
    QString logFile;
    bool headless = false;
};

QStringList sofficeArguments(const SofficeLaunch& launch);

// One soffice process started by this program, in a session of its own so that it outlives the
// program. Its output goes to the launch's log file, never to the program's own streams.
class SofficeProcess {
public:
    explicit SofficeProcess(SofficeLaunch launch);
    SofficeProcess(const SofficeProcess&) = delete;
    SofficeProcess& operator=(const SofficeProcess&) = delete;

    // Throws AutomationError when the process cannot be started.
    void start();
    // False once the process has exited (it is then reaped).
    bool running();
    pid_t pid() const { return m_pid; }
    const SofficeLaunch& launch() const { return m_launch; }
    // Waits up to grace for the process to end by itself, then kills its whole process group.
    void stop(std::chrono::milliseconds grace);

private:
    SofficeLaunch m_launch;
    pid_t m_pid = -1;
    bool m_exited = false;
};

} // namespace tamblor::engine::calc
