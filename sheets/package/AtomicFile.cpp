#include "sheets/package/AtomicFile.h"

#include "sheets/model/ModelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::sheets {

namespace {

// More links than the kernel itself follows in one path.
constexpr int kMaxLinks = 40;
constexpr int kCreateAttempts = 5;

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void fail(const QString& target, const QString& reason) {
    throw ModelError(QStringLiteral("The workbook could not be saved as \"%1\": %2.")
                         .arg(QFileInfo(target).fileName(), reason));
}

bool syncPath(const QByteArray& path, int flags) {
    int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The file a save to `target` replaces: links are followed to an existing file, but only links
// that belong to the user or to root; anyone may plant a link in a shared sticky folder.
QString resolvedTarget(const QString& target) {
    QString path = QFileInfo(target).absoluteFilePath();
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat link {};
        if (::lstat(QFile::encodeName(path).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        if (link.st_uid != ::geteuid() && link.st_uid != 0)
            fail(target, QStringLiteral("it is a link that belongs to another user, and saving "
                                        "would write over the file it leads to"));
        // A link to nothing is replaced itself, as before.
        if (!QFileInfo::exists(path))
            return path;
        const QString to = QFileInfo(path).symLinkTarget();
        path = QFileInfo(to).isAbsolute() ? to : QFileInfo(path).dir().absoluteFilePath(to);
    }
    fail(target, QStringLiteral("it leads through too many links"));
}

// An existing file that the user may not write is not replaced, even where the folder would let
// the rename through; root is refused too when the file has no write permission at all.
void refuseReadOnly(const QString& target, const QString& path) {
    struct stat existing {};
    if (::stat(QFile::encodeName(path).constData(), &existing) != 0 || !S_ISREG(existing.st_mode))
        return;
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0)
        throw ReadOnlyFileError(
            QStringLiteral("The workbook could not be saved as \"%1\": the file is read-only. "
                           "Save it under another name with Save As.")
                .arg(QFileInfo(target).fileName()));
}

// Removes the temporary files that killed saves left in `folder`: the user's own, named as this
// class names them, that no running save holds locked.
void removeLeftovers(const QString& folder) {
    static const QRegularExpression name(QStringLiteral("^\\..+") +
                                         QRegularExpression::escape(AtomicFile::kMarker) +
                                         QStringLiteral("[A-Za-z0-9]{6}$"));
    const QStringList candidates =
        QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : candidates) {
        if (!name.match(entry).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(entry));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

AtomicFile::AtomicFile(const QString& target) : m_target(resolvedTarget(target)) {
    QFileInfo info(m_target);
    if (info.isDir())
        fail(m_target, QStringLiteral("a folder has that name"));
    refuseReadOnly(target, m_target);
    removeLeftovers(info.absolutePath());
    for (int attempt = 0; attempt < kCreateAttempts && m_fd < 0; ++attempt) {
        QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                               info.fileName() + QLatin1String(kMarker)) +
                             "XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            fail(m_target, systemError());
        // Another save's clean-up may have taken the file between its making and its locking.
        struct stat status {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) {
            m_fd = fd;
            m_temporary = QFile::decodeName(pattern);
        } else {
            ::close(fd);
        }
    }
    if (m_fd < 0)
        fail(m_target, QStringLiteral("no temporary file could be made beside it"));
}

AtomicFile::~AtomicFile() {
    if (!m_committed)
        ::unlink(QFile::encodeName(m_temporary).constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

void AtomicFile::commit() {
    QByteArray temporary = QFile::encodeName(m_temporary);
    QByteArray target = QFile::encodeName(m_target);
    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    mode_t mode;
    if (::stat(target.constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        fail(m_target, systemError());
    if (::rename(temporary.constData(), target.constData()) != 0)
        fail(m_target, systemError());
    m_committed = true;
    syncPath(QFile::encodeName(QFileInfo(m_target).absolutePath()), O_RDONLY | O_DIRECTORY);
}

} // namespace tamblor::sheets
