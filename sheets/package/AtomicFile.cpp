#include "package/AtomicFile.h"

#include "model/ModelError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::sheets {

namespace {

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

} // namespace

AtomicFile::AtomicFile(const QString& target) : m_target(QFileInfo(target).absoluteFilePath()) {
    // Saving through a link replaces the file it leads to, not the link.
    if (QFileInfo(m_target).isSymLink() && QFileInfo::exists(m_target))
        m_target = QFileInfo(m_target).canonicalFilePath();
    QFileInfo info(m_target);
    if (info.isDir())
        fail(m_target, QStringLiteral("a folder has that name"));
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        fail(m_target, systemError());
    ::close(fd);
    m_temporary = QFile::decodeName(pattern);
}

AtomicFile::~AtomicFile() {
    if (!m_committed)
        ::unlink(QFile::encodeName(m_temporary).constData());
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
    if (::chmod(temporary.constData(), mode) != 0 || !syncPath(temporary, O_RDONLY))
        fail(m_target, systemError());
    if (::rename(temporary.constData(), target.constData()) != 0)
        fail(m_target, systemError());
    m_committed = true;
    syncPath(QFile::encodeName(QFileInfo(m_target).absolutePath()), O_RDONLY | O_DIRECTORY);
}

} // namespace tamblor::sheets
