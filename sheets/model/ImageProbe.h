#pragma once

#include "sheets/model/ImageInfo.h"

#include <QByteArray>
#include <functional>

namespace tamblor::sheets {

// Random access to a picture's bytes: reads up to `length` bytes at `offset` into `into` and
// returns how many it read (0 at the end, -1 on an error).
using ByteReader = std::function<qint64(qint64 offset, char* into, qint64 length)>;

// How far a probe reads: the header alone, or on to where the image data begins, so that a
// picture is known to be decodable without decoding it.
enum class ProbeDepth { Header, ImageData };

// Reads the format, the pixel size and the resolution from the header of a PNG, JPEG, GIF, BMP,
// TIFF, EMF or WMF picture, judged by its content (not its name). Throws ModelError with a clear
// description for anything else, a damaged header or a picture without a size; with
// ProbeDepth::ImageData also for a raster picture that holds no image data (no PNG image-data
// chunk, no JPEG start of scan, no GIF image, a BMP whose pixels lie past its end, a TIFF without
// strips or tiles). `size` is the total byte count of the picture.
ImageInfo probeImage(const ByteReader& read, qint64 size, ProbeDepth depth = ProbeDepth::ImageData);
ImageInfo probeImage(const QByteArray& bytes, ProbeDepth depth = ProbeDepth::ImageData);

// True when the bytes start like a gzip stream (the .emz/.wmz forms of metafiles).
bool isGzip(const QByteArray& head);

} // namespace tamblor::sheets
