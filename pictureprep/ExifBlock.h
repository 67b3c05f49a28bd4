#pragma once

#include <QByteArray>

namespace tamblor::pictureprep {

// The orientation (1..8) an Exif block ("Exif\0\0" and a TIFF structure, as in a JPEG APP1
// segment) gives; 1 when it gives none or cannot be read.
int exifOrientation(const QByteArray& block);

// A small Exif block for a scaled copy: the original's orientation and a resolution that gives
// the copy the original's size in points.
QByteArray makeExifBlock(int orientation, double dpiX, double dpiY);

} // namespace tamblor::pictureprep
