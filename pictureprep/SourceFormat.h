#pragma once

#include <QByteArray>

namespace tamblor::pictureprep {

// What a picture file holds, judged by its first bytes (not its name).
enum class SourceFormat { Jpeg, Png, Gif, Bmp, Tiff, WebP, Heic, Avif, Svg, Other };

// The format of a file starting with `head` (a few kilobytes are enough).
SourceFormat sourceFormatOf(const QByteArray& head);

// Formats a workbook package cannot hold as they are: they are stored as a JPEG or PNG copy. (An
// SVG drawing is held as itself beside a PNG the application draws of it.)
bool needsConversion(SourceFormat format);

} // namespace tamblor::pictureprep
