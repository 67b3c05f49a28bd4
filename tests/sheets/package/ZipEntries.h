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
        if (!file || zip_fread(file, entry.bytes.data(), stat.size) != zip_int64_t(stat.size))
            entry.bytes = "<unreadable>";
        if (file)
            zip_fclose(file);
        entries.insert(QString::fromUtf8(stat.name), entry);
    }
    zip_discard(archive);
    return entries;
}
