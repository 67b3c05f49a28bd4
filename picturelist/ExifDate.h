#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tamblor::picturelist {

// The moment a photo was taken as its camera wrote it: the Exif DateTimeOriginal of a JPEG (in
// its APP1 segment) or of a TIFF file, read as local time. Nothing when the bytes carry none or
// are malformed; every offset is checked against the bytes at hand.
std::optional<QDateTime> exifDateTimeOriginal(const QByteArray& fileStart);

// The same from a file: of a JPEG only the segment headers before the Exif segment and that
// segment are read.
std::optional<QDateTime> exifDateTimeOriginal(const QString& path);

// The date a picture was taken, as "sort by date taken" orders the list: its Exif
// DateTimeOriginal, else the file's modification time; an invalid date for a file that cannot
// be read.
QDateTime dateTaken(const QString& path);

} // namespace tamblor::picturelist
