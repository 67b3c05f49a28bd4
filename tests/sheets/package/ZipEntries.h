/*
 * Reads and writes zip archives with libzip for tests. zipEntries opens a saved package read-only
 * with consistency checks and returns each entry's bytes and compression method by name. zipOf
 * builds an archive in memory from name-to-bytes pairs and returns its bytes.
 */
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <zip.h>

// Every entry of a zip file as libzip reads it, for checking saved packages from the outside.
struct ZipEntry {
    QByteArray bytes;
    quint16 method = 0;
};

// An archive that libzip cannot open, including one that fails the consistency check, gives an
// empty map.
inline QMap<QString, ZipEntry> zipEntries(const QString& path) {
    QMap<QString, ZipEntry> entries;
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        ZipEntry entry;
        entry.method = stat.comp_method;
        entry.bytes.resize(qsizetype(stat.size));
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // A failed open or a short read replaces the bytes with the marker <unreadable>. The entry
        // still appears, and any comparison of its content fails visibly.
        if (!file || zip_fread(file, entry.bytes.data(), stat.size) != zip_int64_t(stat.size))
            entry.bytes = "<unreadable>";
        if (file)
            zip_fclose(file);
        entries.insert(QString::fromUtf8(stat.name), entry);
    }
    // zip_discard closes the archive without writing anything back.
    zip_discard(archive);
    return entries;
}

// The bytes of a zip holding the given entries, for packages made by hand.
inline QByteArray zipOf(const QMap<QString, QByteArray>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // Creates an empty in-memory source. zip_source_keep adds a reference, so the buffer outlives
    // zip_close, which writes the finished archive into it for reading back below.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        zip_source_t* data =
            zip_source_buffer(archive, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        zip_file_add(archive, it.key().toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    QByteArray bytes;
    zip_stat_t stat;
    // If the buffer cannot be stat'ed or opened, the returned bytes stay empty.
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(stat.size));
        zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
    }
    // Releases the reference taken by zip_source_keep.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}
