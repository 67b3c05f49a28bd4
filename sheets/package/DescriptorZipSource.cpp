/*
 * Wraps an already open file descriptor as a libzip source, so that an archive can be read from
 * and written back into the same file. descriptorZipSource allocates a Descriptor, and callback
 * receives it with every command libzip issues. Reads go through pread at an offset kept
 * separately, while writes, write seeks and truncation use the descriptor's own file position. The
 * Descriptor is deleted on ZIP_SOURCE_FREE; the descriptor itself is not closed here.
 */
#include "sheets/package/DescriptorZipSource.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblor::sheets {

namespace {

// readOffset is the read position, kept apart from the kernel's file position that writes advance,
// so reading never moves where the next write lands.
struct Descriptor {
    int fd;
    zip_int64_t readOffset = 0;
    zip_error_t error;
};

// Records libzip's error code together with errno as the system error, then returns libzip's
// failure value.
zip_int64_t failed(Descriptor& d, int code) {
    zip_error_set(&d.error, code, errno);
    return -1;
}

zip_int64_t fileSize(Descriptor& d) {
    struct stat status {};
    if (::fstat(d.fd, &status) != 0)
        return failed(d, ZIP_ER_READ);
    return zip_int64_t(status.st_size);
}

zip_int64_t readAt(Descriptor& d, void* data, zip_uint64_t length) {
    // pread leaves the file position unchanged. A short count is returned as it is, and the offset
    // advances by the number of bytes read.
    const ssize_t got = ::pread(d.fd, data, length, off_t(d.readOffset));
    if (got < 0)
        return failed(d, ZIP_ER_READ);
    d.readOffset += got;
    return got;
}

zip_int64_t writeAll(Descriptor& d, const void* data, zip_uint64_t length) {
    const char* bytes = static_cast<const char*>(data);
    zip_uint64_t done = 0;
    while (done < length) {
        const ssize_t put = ::write(d.fd, bytes + done, length - done);
        // An interrupted write is retried, and a partial write continues from where it stopped.
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return failed(d, ZIP_ER_WRITE);
        done += zip_uint64_t(put);
    }
    return zip_int64_t(done);
}

zip_int64_t truncated(Descriptor& d) {
    // Beginning a write, rolling one back and removing all empty the file and rewind it, so the
    // archive is written from byte 0.
    if (::ftruncate(d.fd, 0) != 0 || ::lseek(d.fd, 0, SEEK_SET) != 0)
        return failed(d, ZIP_ER_WRITE);
    return 0;
}

zip_int64_t statOf(Descriptor& d, void* data, zip_uint64_t length) {
    auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &d.error);
    if (!st)
        return -1;
    const zip_int64_t size = fileSize(d);
    if (size < 0)
        return -1;
    zip_stat_init(st);
    st->size = zip_uint64_t(size);
    st->valid |= ZIP_STAT_SIZE;
    // Only the size is reported; no times or checksums are given.
    return sizeof(*st);
}

zip_int64_t seekWrite(Descriptor& d, void* data, zip_uint64_t length) {
    auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &d.error);
    if (!args)
        return -1;
    if (::lseek(d.fd, off_t(args->offset), args->whence) < 0)
        return failed(d, ZIP_ER_SEEK);
    return 0;
}

zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& d = *static_cast<Descriptor*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        d.readOffset = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return readAt(d, data, length);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT:
        return statOf(d, data, length);
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t size = fileSize(d);
        // Read seeks are resolved against the current read offset and the file's present size, so
        // a file that writes have made longer can be sought to its new end.
        const zip_int64_t at =
            size < 0 ? -1
                     : zip_source_seek_compute_offset(zip_uint64_t(d.readOffset),
                                                      zip_uint64_t(size), data, length, &d.error);
        if (at < 0)
            return -1;
        d.readOffset = at;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return d.readOffset;
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return truncated(d);
    case ZIP_SOURCE_COMMIT_WRITE:
        // Flushing to disk is the saver's part, once, before the rename.
        return 0;
    case ZIP_SOURCE_WRITE:
        return writeAll(d, data, length);
    case ZIP_SOURCE_SEEK_WRITE:
        return seekWrite(d, data, length);
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t at = ::lseek(d.fd, 0, SEEK_CUR);
        return at < 0 ? failed(d, ZIP_ER_TELL) : zip_int64_t(at);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&d.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&d.error);
        // The Descriptor ends here; the fd stays open for whoever owns it.
        delete &d;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE,
            ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE,
            ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_REMOVE,
            -1);
    default:
        zip_error_set(&d.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

zip_source_t* descriptorZipSource(int fd, zip_error_t* error) {
    // On success the source owns d and frees it on ZIP_SOURCE_FREE; on failure nothing else refers
    // to d, so it is freed here.
    auto* d = new Descriptor{fd, 0, {}};
    zip_error_init(&d->error);
    zip_source_t* source = zip_source_function_create(callback, d, error);
    if (!source) {
        zip_error_fini(&d->error);
        delete d;
    }
    return source;
}

} // namespace tamblor::sheets
