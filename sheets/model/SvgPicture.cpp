/*
 * Turns SVG bytes into a picture a package can carry: looksLikeSvg sniffs the file's start, and
 * renderSvg parses it with librsvg, finds its natural size, draws it on a cairo ARGB surface
 * within the caller's pixel limit and encodes that surface as PNG. The natural size is given in
 * points at 96 pixels to the inch, whatever the PNG's pixel size. Every failure throws ModelError;
 * only reading and sizing failures are marked as not a picture.
 */
#include "sheets/model/SvgPicture.h"

#include "sheets/model/ModelError.h"

#include <QString>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <librsvg/rsvg.h>
#include <memory>

namespace tamblor::sheets {

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0;
// An SVG larger than this (in pixels at 96 per inch) has no sensible natural size.
constexpr double kLargestSide = 100000.0;
// How far into the file the root element must start.
constexpr qint64 kSniffLength = 4096;

// Deleter for unique_ptr that picks the GLib or cairo release function by the pointer's type.
struct Freer {
    void operator()(RsvgHandle* p) const { g_object_unref(p); }
    void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
    void operator()(cairo_t* p) const { cairo_destroy(p); }
    void operator()(GError* p) const { g_error_free(p); }
};

QString messageOf(GError* error, const char* otherwise) {
    return error ? QString::fromUtf8(error->message) : QString::fromUtf8(otherwise);
}

// cairo's PNG write callback: appends each chunk to the QByteArray passed as the closure.
cairo_status_t appendPng(void* into, const unsigned char* data, unsigned int length) {
    static_cast<QByteArray*>(into)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The drawing's size in pixels at 96 per inch: its width and height, else its view box.
bool naturalPixels(RsvgHandle* handle, double& width, double& height) {
    // When no intrinsic size in pixels is available, the view box gives the size; without one the
    // size stays 0 and is rejected below, as are infinite sizes and sides over 100000 px.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr,
                                             &hasViewBox, &viewBox);
        width = hasViewBox ? viewBox.width : 0;
        height = hasViewBox ? viewBox.height : 0;
    }
    return width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height) &&
           width <= kLargestSide && height <= kLargestSide;
}

} // namespace

bool looksLikeSvg(const char* head, qint64 size) {
    // fromRawData does not copy, so head must stay valid for this call; at most the first 4096
    // bytes are looked at.
    QByteArray start = QByteArray::fromRawData(head, std::min(size, kSniffLength));
    // A UTF-8 byte order mark is skipped so that it does not hide the leading '<'.
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3);
    return start.trimmed().startsWith('<') && start.contains("<svg");
}

SvgPicture renderSvg(const QByteArray& svg, int maxLongSide) {
    GError* rawError = nullptr;
    std::unique_ptr<RsvgHandle, Freer> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg.constData()), gsize(svg.size()), &rawError));
    std::unique_ptr<GError, Freer> error(rawError);
    if (!handle)
        throw ModelError(QStringLiteral("The SVG drawing cannot be read: %1.")
                             .arg(messageOf(error.get(), "not an SVG document")),
                         ErrorKind::NotAPicture);
    // Absolute units such as inches resolve at 96 pixels to the inch, matching kPointsPerPixel.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    double width = 0, height = 0;
    if (!naturalPixels(handle.get(), width, height))
        throw ModelError(QStringLiteral("The SVG drawing has no usable size."),
                         ErrorKind::NotAPicture);
    SvgPicture out;
    out.widthPoints = width * kPointsPerPixel;
    out.heightPoints = height * kPointsPerPixel;
    // A limit of zero or less, or a drawing within it, keeps scale 1; a 2000 by 1000 px drawing
    // with limit 500 draws at 500 by 250 px, while its size stays 1500 by 750 points.
    const double scale = maxLongSide > 0 && std::max(width, height) > maxLongSide
                             ? maxLongSide / std::max(width, height)
                             : 1.0;
    // Rounding can reach 0 for a thin drawing (4000 by 1 px at limit 500 gives 0.125), so each
    // side is at least one pixel.
    const int wide = std::max(1, int(std::lround(width * scale)));
    const int high = std::max(1, int(std::lround(height * scale)));
    std::unique_ptr<cairo_surface_t, Freer> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wide, high));
    // cairo reports a failed allocation through the surface's status, not a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw ModelError(QStringLiteral("The SVG drawing is too large to draw."));
    {
        // The context is destroyed at the end of this block, before the surface is flushed and
        // encoded.
        std::unique_ptr<cairo_t, Freer> cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, double(wide), double(high)};
        // A GError out-parameter must point to null before the call.
        rawError = nullptr;
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &rawError)) {
            error.reset(rawError);
            throw ModelError(QStringLiteral("The SVG drawing cannot be drawn: %1.")
                                 .arg(messageOf(error.get(), "unknown error")));
        }
    }
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png_stream(surface.get(), appendPng, &out.png) !=
        CAIRO_STATUS_SUCCESS)
        throw ModelError(QStringLiteral("The SVG drawing's picture could not be made."));
    return out;
}

} // namespace tamblor::sheets
