/*
 * Maps each picture format to its package extension and content type by a linear search of a fixed
 * table.
 */
#include "sheets/model/ImageInfo.h"

#include <array>

namespace tamblor::sheets {

namespace {

constexpr std::array<ImageFormatNames, 8> kFormatNames{{
    {ImageFormat::Png, "png", "image/png"},
    {ImageFormat::Jpeg, "jpeg", "image/jpeg"},
    {ImageFormat::Gif, "gif", "image/gif"},
    {ImageFormat::Bmp, "bmp", "image/bmp"},
    {ImageFormat::Tiff, "tiff", "image/tiff"},
    {ImageFormat::Emf, "emf", "image/x-emf"},
    {ImageFormat::Wmf, "wmf", "image/x-wmf"},
    {ImageFormat::Svg, "svg", "image/svg+xml"},
}};

} // namespace

const ImageFormatNames& imageFormatNames(ImageFormat format) {
    for (const auto& names : kFormatNames) {
        if (names.format == format)
            return names;
    }
    // A value missing from the table gets the PNG names.
    return kFormatNames[0];
}

} // namespace tamblor::sheets
