#pragma once

#include <QString>

namespace tamblor::sheets {

// The picture formats a workbook package can hold. Compressed metafiles (.emz, .wmz) are
// captured as the plain metafile they contain. An SVG drawing is stored beside a PNG of it.
enum class ImageFormat { Png, Jpeg, Gif, Bmp, Tiff, Emf, Wmf, Svg };

// What a picture file's header says, read without decoding its pixels.
struct ImageInfo {
    ImageFormat format = ImageFormat::Png;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double dpiX = 96.0;
    double dpiY = 96.0;
    // The natural size in points: pixels x 72 / DPI (metafiles: their own frame).
    double widthPoints = 0.0;
    double heightPoints = 0.0;
};

// The package's way of naming a format: file extension of the media part and its content type.
struct ImageFormatNames {
    ImageFormat format;
    const char* extension;
    const char* contentType;
};
const ImageFormatNames& imageFormatNames(ImageFormat format);

} // namespace tamblor::sheets
