/*
 * Finds, creates and checks the private per-user folder for the automation sockets, and builds the
 * socket and lock names inside it. The name methods only join strings, so ensure has to run before
 * any of those names is used: it is the only step that creates the folder, and it refuses a folder
 * that is a link, belongs to another user or is open to group or others.
 */
#include "RuntimeFolder.h"

#include "Fault.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::sheets::automation {

QString RuntimeFolder::defaultPath() {
    // An empty or relative XDG_RUNTIME_DIR is ignored, and the fallback then goes to /tmp with the
    // real user id.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith(QLatin1Char('/')))
        return runtime + QStringLiteral("/tamblor-sheets");
    return QStringLiteral("/tmp/tamblor-sheets-%1").arg(getuid());
}

void RuntimeFolder::ensure() const {
    const QByteArray local = m_path.toLocal8Bit();
    // EEXIST is accepted, so an existing folder is checked below exactly like a new one.
    if (mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
        throw Fault(QStringLiteral("Cannot create the folder %1: %2")
                        .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    // lstat examines a symbolic link itself rather than its target, so the S_ISDIR test below
    // rejects a link to a folder.
    if (lstat(local.constData(), &st) != 0)
        throw Fault(QStringLiteral("Cannot examine the folder %1: %2")
                        .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    // Someone else may have put a folder or a link there first; never use what we do not own.
    if (!S_ISDIR(st.st_mode))
        throw Fault(QStringLiteral("%1 is not a folder.").arg(m_path));
    if (st.st_uid != geteuid())
        throw Fault(QStringLiteral("The folder %1 belongs to another user.").arg(m_path));
    // 077 keeps only the group and other bits, so a mode of 0750, for example, is refused.
    if ((st.st_mode & 077) != 0)
        throw Fault(QStringLiteral("The folder %1 is open to other users.").arg(m_path));
}

QString RuntimeFolder::registeredSocket() const {
    return m_path + QStringLiteral("/running");
}

QString RuntimeFolder::registrationLock() const {
    return m_path + QStringLiteral("/running.lock");
}

QString RuntimeFolder::newInstanceSocket() const {
    // The pid and a random 64-bit tag, written as 16 zero-padded hex digits, give names such as
    // "instance-4242-" followed by 16 digits.
    const quint64 tag = QRandomGenerator::system()->generate64();
    return m_path +
           QStringLiteral("/instance-%1-%2").arg(getpid()).arg(tag, 16, 16, QLatin1Char('0'));
}

} // namespace tamblor::sheets::automation
