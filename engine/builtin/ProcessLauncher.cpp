#include "engine/builtin/ProcessLauncher.h"

#include "engine/AutomationError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tamblor::engine::builtin {

namespace {

// What the intermediate process reports through the pipe.
struct LaunchReport {
    pid_t pid = 0;
    int error = 0;
};

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void runGrandchild(const char* program, char* const* argv, int passedFd, int report) {
    if (report == 3)
        report = ::fcntl(report, F_DUPFD_CLOEXEC, 4); // keep it clear of the passed descriptor
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    if (passedFd == 3)
        ::fcntl(3, F_SETFD, 0);
    else
        ::dup2(passedFd, 3); // dup2 clears close-on-exec
    // Nothing else of the caller's leaks into a process that may outlive it.
    if (report > 4)
        ::close_range(4, unsigned(report) - 1, 0);
    ::close_range(unsigned(report) + 1, ~0U, 0);
    ::execv(program, argv);
    const int error = errno;
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

[[noreturn]] void runIntermediate(const char* program, char* const* argv, int passedFd,
                                  int report) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0)
        runGrandchild(program, argv, passedFd, report);
    LaunchReport r{grandchild, grandchild < 0 ? errno : 0};
    (void)!::write(report, &r, sizeof r);
    ::_exit(0);
}

LaunchReport readReport(int fd) {
    LaunchReport report;
    ssize_t n;
    do {
        n = ::read(fd, &report, sizeof report);
    } while (n < 0 && errno == EINTR);
    if (n != ssize_t(sizeof report))
        return {0, EIO};
    if (report.error != 0)
        return report;
    // The grandchild writes only when its exec failed; end of file means it succeeded.
    int execError = 0;
    do {
        n = ::read(fd, &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    if (n == ssize_t(sizeof execError))
        report.error = execError;
    return report;
}

} // namespace

pid_t launchDetached(const QString& program, const QStringList& arguments, int passedFd) {
    // Everything the children need is prepared before forking.
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> texts{path};
    for (const QString& a : arguments)
        texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw AutomationError(QStringLiteral("Cannot start %1: %2")
                                  .arg(program, QString::fromLocal8Bit(std::strerror(errno))));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        runIntermediate(path.constData(), argv.data(), passedFd, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    LaunchReport report = child < 0 ? LaunchReport{0, errno} : readReport(pipeFds[0]);
    ::close(pipeFds[0]);
    if (child > 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    if (report.error != 0 || report.pid <= 0)
        throw AutomationError(
            QStringLiteral("Cannot start %1: %2")
                .arg(program, QString::fromLocal8Bit(std::strerror(report.error))));
    return report.pid;
}

} // namespace tamblor::engine::builtin
