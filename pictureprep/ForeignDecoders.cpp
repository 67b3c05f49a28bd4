/*
 * Decodes HEIC, AVIF and WebP pictures with their own libraries into a QImage and a natural size
 * in points. Each decoder returns a ForeignPicture; on failure, problem holds the library's
 * message and the image stays empty. On success, the size comes from the pixel count at 96 per
 * inch. Library objects are held in unique_ptrs with Freer, so the early returns release them.
 */
#include "pictureprep/ForeignDecoders.h"

#include <QFile>
#include <avif/avif.h>
#include <cmath>
#include <libheif/heif.h>
#include <memory>
#include <webp/decode.h>

namespace tamblor::pictureprep {

namespace {

// 72 points per inch over 96 pixels gives 0.75, so 800 pixels become 600 points.
constexpr double kPointsPerPixel = 72.0 / 96.0;

ForeignPicture failed(const QString& problem) {
    ForeignPicture out;
    out.problem = problem;
    return out;
}

void setNaturalFromPixels(ForeignPicture& out) {
    out.widthPoints = out.image.width() * kPointsPerPixel;
    out.heightPoints = out.image.height() * kPointsPerPixel;
}

// Copies interleaved 8-bit rows (RGB or RGBA) into an image of its own.
QImage copyRows(const uint8_t* pixels, int width, int height, qsizetype stride, bool alpha) {
    // The view only wraps the library's buffer; copy() gives pixels the image owns, so the result
    // outlives that buffer.
    QImage view(pixels, width, height, stride,
                alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return view.copy();
}

struct Freer {
    void operator()(heif_context* p) const { heif_context_free(p); }
    void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
    void operator()(heif_image* p) const { heif_image_release(p); }
    void operator()(avifDecoder* p) const { avifDecoderDestroy(p); }
};
using HeifContext = std::unique_ptr<heif_context, Freer>;
using HeifHandle = std::unique_ptr<heif_image_handle, Freer>;
using HeifImage = std::unique_ptr<heif_image, Freer>;
using AvifDecoder = std::unique_ptr<avifDecoder, Freer>;

} // namespace

ForeignPicture decodeHeic(const QString& path) {
    HeifContext context(heif_context_alloc());
    heif_error error =
        heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr);
    if (error.code != heif_error_Ok)
        return failed(QString::fromUtf8(error.message));
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    // Wrapped at once, so the handle is also released on the failure return below.
    HeifHandle handle(rawHandle);
    if (error.code != heif_error_Ok)
        return failed(QString::fromUtf8(error.message));
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    heif_image* rawImage = nullptr;
    // The decoder applies the file's turn and mirror, so the picture comes out upright.
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              nullptr);
    HeifImage image(rawImage);
    if (error.code != heif_error_Ok)
        return failed(QString::fromUtf8(error.message));
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    ForeignPicture out;
    out.image =
        copyRows(pixels, heif_image_get_width(image.get(), heif_channel_interleaved),
                 heif_image_get_height(image.get(), heif_channel_interleaved), stride, alpha);
    setNaturalFromPixels(out);
    return out;
}

ForeignPicture decodeAvif(const QString& path) {
    AvifDecoder decoder(avifDecoderCreate());
    if (!decoder)
        return failed(QStringLiteral("no AVIF decoder"));
    avifResult result = avifDecoderSetIOFile(decoder.get(), QFile::encodeName(path).constData());
    if (result == AVIF_RESULT_OK)
        result = avifDecoderParse(decoder.get());
    if (result == AVIF_RESULT_OK)
        result = avifDecoderNextImage(decoder.get());
    if (result != AVIF_RESULT_OK)
        return failed(QString::fromUtf8(avifResultToString(result)));
    avifRGBImage rgb;
    // Eight-bit RGBA is asked for whatever the file's depth and alpha, so the wrap below can use
    // Format_RGBA8888.
    avifRGBImageSetDefaults(&rgb, decoder->image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    avifRGBImageAllocatePixels(&rgb);
    result = avifImageYUVToRGB(decoder->image, &rgb);
    ForeignPicture out;
    if (result == AVIF_RESULT_OK) {
        const bool alpha = decoder->alphaPresent != 0;
        // convertToFormat makes a new image, so the rgb pixels can be freed afterwards; ARGB32
        // keeps the alpha and RGB32 drops it.
        out.image = QImage(rgb.pixels, int(rgb.width), int(rgb.height), int(rgb.rowBytes),
                           QImage::Format_RGBA8888)
                        .convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // A turn the file asks for: irot counts quarter turns anticlockwise.
        if (decoder->image->transformFlags & AVIF_TRANSFORM_IROT) {
            // Masked to 0 to 3 quarter turns; a negative Qt angle turns anticlockwise on screen,
            // so 1 gives -90 degrees.
            const int turns = decoder->image->irot.angle & 3;
            out.image = out.image.transformed(QTransform().rotate(-90.0 * turns));
        }
        setNaturalFromPixels(out);
    } else {
        // The image stays empty here; only the problem is set.
        out.problem = QString::fromUtf8(avifResultToString(result));
    }
    // Freed on both paths, once the conversion no longer needs the pixels.
    avifRGBImageFreePixels(&rgb);
    return out;
}

ForeignPicture decodeWebp(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    WebPBitstreamFeatures features;
    // The features supply has_alpha, which picks the output format below.
    if (WebPGetFeatures(data, size_t(bytes.size()), &features) != VP8_STATUS_OK)
        return failed(QStringLiteral("not a readable WebP picture"));
    int width = 0, height = 0;
    uint8_t* pixels = WebPDecodeRGBA(data, size_t(bytes.size()), &width, &height);
    if (!pixels)
        return failed(QStringLiteral("the WebP picture could not be decoded"));
    ForeignPicture out;
    out.image =
        QImage(pixels, width, height, width * 4, QImage::Format_RGBA8888)
            .convertToFormat(features.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    WebPFree(pixels);
    setNaturalFromPixels(out);
    return out;
}

} // namespace tamblor::pictureprep
