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
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    m_dir = ::fdopendir(fd);
    if (!m_dir) {
        m_error = errno;
        ::close(fd);
    }
}

FolderReader::~FolderReader() {
    if (m_dir)
        ::closedir(m_dir);
}

QString FolderReader::decodeName(const char* bytes, bool* representable) {
    const auto length = static_cast<qsizetype>(std::strlen(bytes));
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    *representable = true;
    if (ascii)
        return QString::fromLatin1(bytes, length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder.decode(QByteArrayView(bytes, length));
    *representable = !decoder.hasError();
    return name;
}

std::optional<FolderReader::Entry> FolderReader::next() {
    if (!m_dir)
        return std::nullopt;
    for (;;) {
        errno = 0;
        const dirent* d = ::readdir(m_dir);
        if (!d) {
            m_error = errno;
            return std::nullopt;
        }
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        Entry entry;
        entry.name = decodeName(d->d_name, &entry.representable);
        entry.bytes = QByteArray(d->d_name);
        entry.type = d->d_type;
        return entry;
    }
}

std::optional<struct stat> FolderReader::ownStatus() const {
    struct stat st {};
    if (!m_dir || ::fstat(::dirfd(m_dir), &st) != 0)
        return std::nullopt;
    return st;
}

bool FolderReader::searchable() const {
    return m_dir && ::faccessat(::dirfd(m_dir), ".", X_OK, AT_EACCESS) == 0;
}

std::optional<struct stat> FolderReader::status(const Entry& entry, bool follow) const {
    if (!m_dir)
        return std::nullopt;
    struct stat st {};
    if (::fstatat(::dirfd(m_dir), entry.bytes.constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) !=
        0)
        return std::nullopt;
    return st;
}

} // namespace tamblor::folderscan
