/*
 * Opens a workbook package with libzip, from a file on disk or from bytes in memory, after first
 * refusing compound files with their own message. A file is copied into an unnamed temporary file,
 * and the archive reads that copy. The constructor indexes entry names without regard to case.
 * read() returns a whole part up to a size limit, readHead and readAt return a piece, and
 * openEntry returns a ZipEntryDevice that shares ownership of the reader, so the archive stays
 * open while any device lives.
 */
#include "sheets/package/ZipReader.h"

#include "sheets/model/ModelError.h"
#include "sheets/package/CompoundFile.h"
#include "sheets/package/ZipEntryDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamblor::sheets {

namespace {

// Takes the message and releases the error, so the error must not be used after this call.
QString zipErrorText(zip_error_t* error) {
    QString text = QString::fromLocal8Bit(zip_error_strerror(error));
    zip_error_fini(error);
    return text;
}

// An unnamed temporary copy of the file, open for reading from its start.
FILE* privateCopy(const QString& path) {
    // A path that cannot be opened, or that is not a regular file (a directory, a device, a pipe),
    // is refused with the reason.
    QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a named pipe is refused instead of waited on.
    int from = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (from < 0 || ::fstat(from, &status) != 0 || !S_ISREG(status.st_mode)) {
        QString reason = from < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                  : QStringLiteral("it is not a file");
        if (from >= 0)
            ::close(from);
        throw ModelError(QStringLiteral("The workbook \"%1\" cannot be opened: %2.")
                             .arg(QFileInfo(path).fileName(), reason));
    }
    QByteArray temp = QFile::encodeName(QDir::tempPath());
    // O_TMPFILE gives a file with no name; where that fails, the file mkostemp creates is unlinked
    // at once. Either way the copy is gone once closed.
    int copy = ::open(temp.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (copy < 0) {
        QByteArray pattern = temp + "/tamblor-workbook-XXXXXX";
        copy = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (copy >= 0)
            ::unlink(pattern.constData());
    }
    bool copied = copy >= 0;
    while (copied) {
        // Copies up to 16 MiB per call inside the kernel until it returns 0 at the source's end;
        // EINTR repeats the call.
        ssize_t n = ::copy_file_range(from, nullptr, copy, nullptr, 1 << 24, 0);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        // With null offsets both file offsets have advanced, so the memory copy carries on where
        // copy_file_range stopped; a short write or a read error makes the copy fail.
        if (n < 0) {
            // Not supported between these files: copy through memory.
            std::vector<char> buffer(1 << 20);
            ssize_t got;
            while ((got = ::read(from, buffer.data(), buffer.size())) > 0) {
                if (::write(copy, buffer.data(), size_t(got)) != got) {
                    copied = false;
                    break;
                }
            }
            copied = copied && got == 0;
            break;
        }
    }
    ::close(from);
    // The copy is rewound before being wrapped; on failure its descriptor is closed here because
    // fdopen has not taken it.
    FILE* file = copied && ::lseek(copy, 0, SEEK_SET) == 0 ? ::fdopen(copy, "rb") : nullptr;
    if (!file) {
        if (copy >= 0)
            ::close(copy);
        throw ModelError(QStringLiteral("The workbook \"%1\" cannot be opened: it could not be "
                                        "read in full.")
                             .arg(QFileInfo(path).fileName()));
    }
    return file;
}

// On failure the source is freed here before throwing; on success the archive owns it.
zip* openSource(zip_source_t* source, const QString& label) {
    zip_error_t error;
    zip_error_init(&error);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        throw ModelError(QStringLiteral("The file \"%1\" is not a workbook: it is not a valid zip "
                                        "package (%2).")
                             .arg(label, zipErrorText(&error)),
                         ErrorKind::NotAWorkbook);
    }
    zip_error_fini(&error);
    return archive;
}

// A compound file (an older workbook, or a package protected by a password) is no zip: say what
// it is.
void refuseCompoundFile(int fd, const QString& label) {
    // Only a file starting with the eight-byte compound file signature is looked at further;
    // otherwise, or when eight bytes cannot be read, the zip reader decides.
    char head[8] = {};
    if (::pread(fd, head, sizeof head, 0) != qint64(sizeof head) ||
        !compoundfile::hasSignature(QByteArray::fromRawData(head, sizeof head)))
        return;
    struct stat status {};
    ::fstat(fd, &status);
    // pread reads by offset and leaves the file position as it was for libzip.
    ByteReader read = [fd](qint64 offset, char* into, qint64 length) -> qint64 {
        return ::pread(fd, into, size_t(length), offset);
    };
    compoundfile::refuse(read, qint64(status.st_size), label);
}

} // namespace

std::shared_ptr<ZipReader> ZipReader::openFile(const QString& path) {
    FILE* file = privateCopy(path);
    try {
        // On any throw the copy is closed before rethrowing, since nothing else owns it yet.
        refuseCompoundFile(::fileno(file), QFileInfo(path).fileName());
    } catch (...) {
        std::fclose(file);
        throw;
    }
    zip_error_t error;
    zip_error_init(&error);
    // Offset 0 and length -1 take the whole file; the FILE is closed here only when creating the
    // source fails.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    if (!source) {
        std::fclose(file);
        throw ModelError(QStringLiteral("The workbook \"%1\" cannot be opened: %2.")
                             .arg(QFileInfo(path).fileName(), zipErrorText(&error)));
    }
    zip_error_fini(&error);
    return std::shared_ptr<ZipReader>(
        new ZipReader(openSource(source, QFileInfo(path).fileName())));
}

std::shared_ptr<ZipReader> ZipReader::openBytes(const QByteArray& bytes) {
    if (bytes.isEmpty())
        throw ModelError(QStringLiteral("The file is not a workbook: it is empty."),
                         ErrorKind::NotAWorkbook);
    if (compoundfile::hasSignature(bytes)) {
        // Copies at most what remains after the offset and returns 0 past the end, like a short
        // read at the end of a file.
        ByteReader read = [&bytes](qint64 offset, char* into, qint64 length) -> qint64 {
            if (offset >= bytes.size())
                return 0;
            qint64 count = std::min<qint64>(length, bytes.size() - offset);
            std::memcpy(into, bytes.constData() + offset, size_t(count));
            return count;
        };
        // "workbook" stands in the message where a file name would go, since bytes in memory have
        // none.
        compoundfile::refuse(read, bytes.size(), QStringLiteral("workbook"));
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source keeps its own copy, so the reader does not depend on the caller's buffer.
    void* copy = std::malloc(size_t(bytes.size()));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    // The final 1 has libzip free the buffer with the source; when creation fails the buffer is
    // freed here.
    zip_source_t* source = zip_source_buffer_create(copy, zip_uint64_t(bytes.size()), 1, &error);
    if (!source) {
        std::free(copy);
        throw ModelError(
            QStringLiteral("The workbook cannot be read: %1.").arg(zipErrorText(&error)));
    }
    zip_error_fini(&error);
    return std::shared_ptr<ZipReader>(
        new ZipReader(openSource(source, QStringLiteral("workbook"))));
}

ZipReader::ZipReader(zip* archive) : m_archive(archive) {
    // Positions follow the archive's entry indexes. Among names differing only in case the first
    // entry wins, and an entry without a name is listed as empty but cannot be found by name.
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        QString part = name ? QString::fromUtf8(name) : QString();
        m_names.push_back(part);
        if (!part.isEmpty() && !m_byLowerName.contains(part.toLower()))
            m_byLowerName.insert(part.toLower(), i);
    }
}

ZipReader::~ZipReader() {
    zip_discard(m_archive);
}

// Ignores case: "XL/Workbook.xml" finds "xl/workbook.xml"; -1 when absent.
qint64 ZipReader::indexOf(const QString& part) const {
    return m_byLowerName.value(part.toLower(), -1);
}

// -1 for a negative index, a failed stat or a size the archive does not record.
qint64 ZipReader::uncompressedSize(qint64 index) const {
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    return qint64(stat.size);
}

QByteArray ZipReader::read(const QString& part, qint64 limit) const {
    qint64 index = indexOf(part);
    if (index < 0)
        throw ModelError(
            QStringLiteral("The workbook is damaged: its part \"%1\" is missing.").arg(part),
            ErrorKind::NotAWorkbook);
    qint64 size = uncompressedSize(index);
    // The recorded uncompressed size is checked against limit before any memory is taken, and the
    // read must then yield exactly that many bytes.
    if (size < 0 || size > limit)
        throw ModelError(
            QStringLiteral("The workbook's part \"%1\" is damaged or too large.").arg(part),
            ErrorKind::NotAWorkbook);
    QByteArray bytes(size, Qt::Uninitialized);
    if (readAt(index, 0, bytes.data(), size) != size)
        throw ModelError(
            QStringLiteral("The workbook is damaged: its part \"%1\" cannot be read.").arg(part),
            ErrorKind::NotAWorkbook);
    return bytes;
}

QByteArray ZipReader::readHead(qint64 index, qint64 length) const {
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 got = readAt(index, 0, bytes.data(), length);
    // A failed read gives an empty array, a short one a shorter array.
    bytes.truncate(got < 0 ? 0 : got);
    return bytes;
}

qint64 ZipReader::readAt(qint64 index, qint64 offset, char* into, qint64 length) const {
    zip_file_t* file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        return -1;
    // Entries are streams: skip to the offset.
    std::vector<char> skip(size_t(std::min<qint64>(offset, 1 << 16)));
    qint64 skipped = 0;
    while (skipped < offset) {
        zip_int64_t got =
            zip_fread(file, skip.data(),
                      zip_uint64_t(std::min<qint64>(qint64(skip.size()), offset - skipped)));
        if (got <= 0) {
            zip_fclose(file);
            return got < 0 ? -1 : 0;
        }
        skipped += got;
    }
    qint64 done = 0;
    // Reads until length is met or the entry ends; the result is the count read, or -1 on a read
    // error.
    while (done < length) {
        zip_int64_t got = zip_fread(file, into + done, zip_uint64_t(length - done));
        if (got < 0) {
            zip_fclose(file);
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    zip_fclose(file);
    return done;
}

} // namespace tamblor::sheets

namespace tamblor::sheets {

std::unique_ptr<QIODevice> ZipReader::openEntry(const QString& part) const {
    qint64 index = indexOf(part);
    return index < 0 ? nullptr : openEntry(index);
}

std::unique_ptr<QIODevice> ZipReader::openEntry(qint64 index) const {
    qint64 size = uncompressedSize(index);
    if (size < 0)
        return nullptr;
    // shared_from_this needs the reader to be owned by a shared_ptr, which openFile and openBytes
    // give it; the device holds that pointer.
    auto device = std::make_unique<ZipEntryDevice>(shared_from_this(), index, size);
    if (!device->isOpen())
        return nullptr;
    return device;
}

} // namespace tamblor::sheets
