/*
 * Decodes JPEG bytes with libjpeg at a reduced scale and encodes QImages back to JPEG in memory.
 * Each public function sets up its libjpeg struct so that errors longjmp back into decodeInto or
 * encodeInto, which then return false. The struct is destroyed afterwards whether or not the work
 * succeeded. Both sides use Format_RGB32's byte order, so rows move between QImage and libjpeg
 * without conversion.
 */
#include "pictureprep/JpegCodec.h"

#include "pictureprep/ExifBlock.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace tamblor::pictureprep {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps back to
// the setjmp of the call in progress. No object with a destructor lives between the two.
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1);
}
// Warnings are dropped rather than printed.
void keepQuiet(j_common_ptr, int) {}

// The largest power of two up to 8 whose reduced long side, rounded up, still reaches minLongSide:
// 4000 pixels with 1600 give 2, as 2000 qualifies and 1000 does not; a minLongSide of 0 or less
// gives 1.
int reductionFor(int width, int height, int minLongSide) {
    const int longSide = qMax(width, height);
    int denominator = 1;
    while (denominator < 8 && minLongSide > 0 &&
           (longSide + 2 * denominator - 1) / (2 * denominator) >= minLongSide)
        denominator *= 2;
    return denominator;
}

// Decodes into `image` (allocated here once the output size is known); false on any error.
bool decodeInto(jpeg_decompress_struct& info, JumpingErrors& errors, const QByteArray& jpeg,
                int minLongSide, ScaledJpeg& out) {
    // Non-zero only on the return from jumpBack after a fatal libjpeg error.
    if (setjmp(errors.back))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    // Keeps APP1 markers of any length, so the Exif block can be read after the header.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    out.fullWidth = int(info.image_width);
    out.fullHeight = int(info.image_height);
    // Only the first APP1 marker with the Exif signature is read; without one, the orientation is
    // left unchanged.
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        const QByteArray block(reinterpret_cast<const char*>(m->data), int(m->data_length));
        if (block.startsWith(QByteArray("Exif\0\0", 6))) {
            out.orientation = exifOrientation(block);
            break;
        }
    }
    // CMYK pictures have no RGB output here; the caller decodes them another way.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        return false;
    info.scale_num = 1;
    info.scale_denom = unsigned(reductionFor(out.fullWidth, out.fullHeight, minLongSide));
    // BGRX on little-endian and XRGB on big-endian both match Format_RGB32's bytes in memory, so
    // scanlines go straight into the QImage.
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    out.image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (out.image.isNull())
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool encodeInto(jpeg_compress_struct& info, JumpingErrors& errors, const QImage& image, int quality,
                const QByteArray& exif, unsigned char** buffer, unsigned long* size) {
    if (setjmp(errors.back))
        return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    info.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qBound(1, quality, 100), TRUE);
    // The Exif block says the resolution; a JFIF header would be read before it.
    info.write_JFIF_header = FALSE;
    jpeg_start_compress(&info, TRUE);
    // The marker goes after jpeg_start_compress and before the first scanline, the place where
    // libjpeg accepts it.
    if (!exif.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

ScaledJpeg decodeJpegScaled(const QByteArray& jpeg, int minLongSide) {
    ScaledJpeg out;
    jpeg_decompress_struct info{};
    JumpingErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = keepQuiet;
    if (!decodeInto(info, errors, jpeg, minLongSide, out))
        out.image = QImage();
    jpeg_destroy_decompress(&info);
    return out;
}

QByteArray encodeJpeg(const QImage& image, int quality, const QByteArray& exif) {
    // Converted to RGB32, so each row has the 4-byte layout that encodeInto declares.
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct info{};
    JumpingErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = keepQuiet;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    QByteArray out;
    if (encodeInto(info, errors, rgb, quality, exif, &buffer, &size))
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated the buffer with malloc, so it is freed here on both paths.
    std::free(buffer);
    return out;
}

} // namespace tamblor::pictureprep
