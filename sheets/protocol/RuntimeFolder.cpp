#include "sheets/protocol/RuntimeFolder.h"

#include "sheets/protocol/Fault.h"
#include "sheets/protocol/LockFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::sheets::protocol {

namespace {

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why a folder may not hold the sockets; empty when it may. Someone else may have put a folder
// or a link there first: never use what we do not own.
QString problemWith(const QString& path) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("Cannot examine the folder %1: %2").arg(path, systemReason());
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder.").arg(path);
    if (st.st_uid != geteuid())
        return QStringLiteral("The folder %1 belongs to another user.").arg(path);
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("The folder %1 is open to other users.").arg(path);
    return QString();
}

QString cacheHome() {
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.startsWith(QLatin1Char('/')))
        return cache;
    QString home = qEnvironmentVariable("HOME");
    if (!home.startsWith(QLatin1Char('/'))) {
        const passwd* user = getpwuid(geteuid());
        home = user ? QFile::decodeName(user->pw_dir) : QString();
    }
    return home.isEmpty() ? QString() : home + QStringLiteral("/.cache");
}

// The folder a record names, when the record is a file of this user's.
QString readRecord(const QString& record) {
    const FileDescriptor fd(
        ::open(QFile::encodeName(record).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return QString();
    char buffer[4096];
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))).trimmed() : QString();
}

// Replaces the record in one step, so a reader sees the old or the new one.
void writeRecord(const QString& record, const QString& folder) {
    const QByteArray fresh = QFile::encodeName(record + QStringLiteral(".new"));
    ::unlink(fresh.constData());
    const FileDescriptor fd(
        ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    const QByteArray text = QFile::encodeName(folder) + '\n';
    if (fd.valid() && ::write(fd.get(), text.constData(), size_t(text.size())) == text.size())
        ::rename(fresh.constData(), QFile::encodeName(record).constData());
    else
        ::unlink(fresh.constData());
}

// A fresh private folder with a random name under the temporary folder, recorded in the user's
// cache folder. A recorded folder that went, or is no longer this user's and private, is
// replaced; nothing another user can create stands in the way.
QString privateTemporaryFolder() {
    const QString cache = cacheHome();
    const QString records = cache + QStringLiteral("/tamblor-sheets");
    const bool canRecord = !cache.isEmpty() && QDir().mkpath(records) &&
                           ::chmod(QFile::encodeName(records).constData(), 0700) == 0;
    const QString record = records + QStringLiteral("/runtime-folder");
    std::unique_ptr<LockFile> lock;
    if (canRecord) {
        lock = std::make_unique<LockFile>(record + QStringLiteral(".lock"));
        const QString recorded = readRecord(record);
        if (!recorded.isEmpty() && problemWith(recorded).isEmpty())
            return recorded;
    }
    QByteArray path =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/tamblor-sheets-XXXXXX"));
    if (!::mkdtemp(path.data()))
        return QString();
    const QString folder = QFile::decodeName(path);
    if (canRecord)
        writeRecord(record, folder);
    return folder;
}

} // namespace

QString RuntimeFolder::defaultPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith(QLatin1Char('/')))
        return runtime + QStringLiteral("/tamblor-sheets");
    return privateTemporaryFolder();
}

void RuntimeFolder::ensure() const {
    if (m_path.isEmpty())
        throw Fault(ErrorKind::System,
                    QStringLiteral("There is no private folder for the automation sockets: "
                                   "neither XDG_RUNTIME_DIR nor the temporary folder can hold "
                                   "one."));
    const QByteArray local = QFile::encodeName(m_path);
    if (mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
        throw Fault(ErrorKind::System,
                    QStringLiteral("Cannot create the folder %1: %2").arg(m_path, systemReason()));
    const QString problem = problemWith(m_path);
    if (!problem.isEmpty())
        throw Fault(ErrorKind::System, problem);
}

QString RuntimeFolder::registeredSocket() const {
    return m_path + QStringLiteral("/running");
}

QString RuntimeFolder::registrationLock() const {
    return m_path + QStringLiteral("/running.lock");
}

QString RuntimeFolder::newInstanceSocket() const {
    const quint64 tag = QRandomGenerator::system()->generate64();
    return m_path +
           QStringLiteral("/instance-%1-%2").arg(getpid()).arg(tag, 16, 16, QLatin1Char('0'));
}

} // namespace tamblor::sheets::protocol
