/*
 * Opens one folder as a descriptor in the constructor and closes it in the destructor. next()
 * refills a fixed buffer from getdents64 and hands out one record at a time, skipping "." and
 * "..". status(), ownStatus() and searchable() all work through the same descriptor, so they give
 * nothing or false when the open failed. An entry's name points into the buffer and is overwritten
 * by the next refill.
 */
#include "folderscan/FolderReader.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tamblor::folderscan {

FolderReader::FolderReader(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // O_DIRECTORY refuses anything but a folder before a FIFO or device could be opened.
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    // A failed open leaves m_fd at -1, which every other method checks; the errno is kept for
    // error().
    if (m_fd < 0)
        m_error = errno;
}

FolderReader::~FolderReader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FolderReader::decodeName(const char* bytes, qsizetype length, bool* representable) {
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    *representable = true;
    if (ascii)
        return QString::fromLatin1(bytes, length);
    // Invalid UTF-8 is decoded with replacement characters rather than refused, and hasError()
    // then marks the name as not representable.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder.decode(QByteArrayView(bytes, length));
    *representable = !decoder.hasError();
    return name;
}

// The folder is read with getdents64 itself: a folder stream (opendir) would cost two more calls
// per folder to check the descriptor, and a walk opens thousands of folders.
std::optional<FolderReader::Entry> FolderReader::next() {
    if (m_fd < 0)
        return std::nullopt;
    for (;;) {
        if (m_at >= m_filled) {
            if (m_ended)
                return std::nullopt;
            ssize_t n;
            do {
                n = ::getdents64(m_fd, m_buffer, sizeof m_buffer);
            } while (n < 0 && errno == EINTR);
            // Zero means the folder is exhausted and leaves the error at 0; a negative result
            // records errno. Either way m_ended stops further reads, so the end is reported once
            // and never retried.
            if (n <= 0) {
                m_error = n < 0 ? errno : 0;
                m_ended = true;
                return std::nullopt;
            }
            m_filled = size_t(n);
            m_at = 0;
        }
        // Records lie back to back, each d_reclen bytes long; m_at moves past this one before the
        // "." check, so skipped records are used up too.
        const auto* d = reinterpret_cast<const dirent64*>(m_buffer + m_at);
        m_at += d->d_reclen;
        const char* name = d->d_name;
        // "." has a zero at name[1] and ".." a zero at name[2]; a name such as "..a" is handed
        // out.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        return Entry{name, static_cast<qsizetype>(std::strlen(name)), d->d_type};
    }
}

std::optional<struct stat> FolderReader::ownStatus() const {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return std::nullopt;
    return st;
}

bool FolderReader::searchable() const {
    // AT_EACCESS checks with the effective ids, which are the ones the later fstatat calls run
    // under.
    return m_fd >= 0 && ::faccessat(m_fd, ".", X_OK, AT_EACCESS) == 0;
}

std::optional<struct stat> FolderReader::status(const Entry& entry, bool follow) const {
    if (m_fd < 0)
        return std::nullopt;
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW gives a link's own status; 0 follows it to its target, so a dangling
    // link gives nothing.
    if (::fstatat(m_fd, entry.name, &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return st;
}

} // namespace tamblor::folderscan
