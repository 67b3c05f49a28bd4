#include "engine/calc/SofficeProcess.h"

#include "engine/AutomationError.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tamblor::engine::calc {

QStringList sofficeArguments(const SofficeLaunch& launch) {
    QStringList args{
        QStringLiteral("-env:UserInstallation=") +
            QUrl::fromLocalFile(QFileInfo(launch.profileDir).absoluteFilePath())
                .toString(QUrl::FullyEncoded),
        QStringLiteral("--accept=pipe,name=%1;urp;").arg(launch.pipeName),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"),
    };
    if (launch.headless)
        args << QStringLiteral("--headless");
    return args;
}

SofficeProcess::SofficeProcess(SofficeLaunch launch) : m_launch(std::move(launch)) {}

namespace {

// posix_spawn wants mutable C strings; they live as long as this object.
class ArgumentVector {
public:
    explicit ArgumentVector(const QStringList& args) {
        for (const QString& a : args)
            m_storage.push_back(a.toLocal8Bit());
        for (QByteArray& s : m_storage)
            m_pointers.push_back(s.data());
        m_pointers.push_back(nullptr);
    }
    char** data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_pointers;
};

} // namespace

void SofficeProcess::start() {
    QDir().mkpath(m_launch.profileDir);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = m_launch.logFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Nothing else of the program's may keep a pipe of its caller open for the instance's life.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own: the instance stays for the user after the program ends.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    ArgumentVector argv(QStringList{m_launch.program} + sofficeArguments(m_launch));
    const int rc = posix_spawn(&m_pid, argv.data()[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_pid = -1;
        throw AutomationError(QStringLiteral("LibreOffice could not be started (%1): %2")
                                  .arg(m_launch.program, QString::fromLocal8Bit(strerror(rc))),
                              AutomationError::Kind::ApplicationGone);
    }
    m_exited = false;
}

bool SofficeProcess::running() {
    if (m_pid <= 0 || m_exited)
        return false;
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid || (r < 0 && errno == ECHILD))
        m_exited = true;
    return !m_exited;
}

void SofficeProcess::stop(std::chrono::milliseconds grace) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + grace;
    while (running() && clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // While the launcher is unreaped its pid, and so its process group, cannot be reused;
    // soffice.bin is its child in that group.
    if (running()) {
        ::kill(-m_pid, SIGKILL);
        while (running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace tamblor::engine::calc
