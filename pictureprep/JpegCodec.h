#pragma once

#include <QByteArray>
#include <QImage>

namespace tamblor::pictureprep {

struct ScaledJpeg {
    QImage image;      // RGB32; empty when the JPEG could not be decoded
    int fullWidth = 0; // the JPEG's own size
    int fullHeight = 0;
    int orientation = 1; // from its Exif block
};

// Decodes a JPEG reduced while decoding by 1/2, 1/4 or 1/8: the largest reduction whose long
// side is still at least `minLongSide` (0: no reduction), which costs a fraction of a full decode.
ScaledJpeg decodeJpegScaled(const QByteArray& jpeg, int minLongSide);

// Encodes an image as a baseline JPEG at `quality` (1..100) with `exif` ("Exif\0\0"...) as its
// APP1 segment when not empty. Empty on failure.
QByteArray encodeJpeg(const QImage& image, int quality, const QByteArray& exif);

} // namespace tamblor::pictureprep
