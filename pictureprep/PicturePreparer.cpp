#include "pictureprep/PicturePreparer.h"

#include "pictureprep/ExifBlock.h"
#include "pictureprep/ForeignDecoders.h"
#include "pictureprep/JpegCodec.h"
#include "pictureprep/SourceFormat.h"
#include "sheets/model/ImageProbe.h"
#include "sheets/model/ModelError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>
#include <cmath>

namespace tamblor::pictureprep {

namespace {

constexpr double kMetersPerInch = 0.0254;

// What is known of a picture once decoded for its copy.
struct Decoded {
    QImage image;
    int fullWidth = 0; // the pixel size the natural size belongs to
    int fullHeight = 0;
    double dpiX = 96.0;
    double dpiY = 96.0;
    double widthPoints = 0.0;
    double heightPoints = 0.0;
    int orientation = 1;
    bool lossySource = false;
    QString problem;
};

bool alphaInUse(const QImage& image) {
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return true;
        }
    }
    return false;
}

// Photos have many distinct colours; drawings, charts and screenshots few.
bool looksLikePhoto(const QImage& image) {
    const int step = qMax(1, int(std::sqrt(double(image.width()) * image.height() / 4096.0)));
    QSet<QRgb> colours;
    int samples = 0;
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step) {
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
            ++samples;
        }
    }
    return colours.size() * 2 > samples;
}

QSize fitted(int width, int height, int maxLongSide) {
    const double scale = double(maxLongSide) / qMax(width, height);
    return {qMax(1, int(std::lround(width * scale))), qMax(1, int(std::lround(height * scale)))};
}

// The original formats a package holds: decoded (scaled while decoding where the format allows)
// for a copy whose long side is `target`; natural size from the probe the sheet uses.
Decoded decodeStored(const QByteArray& bytes, SourceFormat format, int target) {
    Decoded out;
    try {
        const sheets::ImageInfo info = sheets::probeImage(bytes, sheets::ProbeDepth::Header);
        out.fullWidth = info.pixelWidth;
        out.fullHeight = info.pixelHeight;
        out.dpiX = info.dpiX;
        out.dpiY = info.dpiY;
        out.widthPoints = info.widthPoints;
        out.heightPoints = info.heightPoints;
    } catch (const sheets::ModelError& error) {
        out.problem = error.description();
        return out;
    }
    if (qMax(out.fullWidth, out.fullHeight) <= target)
        return out; // small enough: no image, nothing to copy
    if (format == SourceFormat::Jpeg) {
        out.lossySource = true;
        ScaledJpeg jpeg = decodeJpegScaled(bytes, target);
        out.orientation = jpeg.orientation;
        out.image = std::move(jpeg.image);
    }
    if (out.image.isNull())
        out.image = QImage::fromData(bytes);
    return out;
}

Decoded fromForeign(ForeignPicture picture, bool lossy) {
    Decoded out;
    out.image = std::move(picture.image);
    out.problem = picture.problem;
    out.fullWidth = out.image.width();
    out.fullHeight = out.image.height();
    out.widthPoints = picture.widthPoints;
    out.heightPoints = picture.heightPoints;
    // The copy's resolution gives it the natural size whatever its pixels.
    if (picture.widthPoints > 0 && picture.heightPoints > 0) {
        out.dpiX = out.fullWidth * 72.0 / picture.widthPoints;
        out.dpiY = out.fullHeight * 72.0 / picture.heightPoints;
    }
    out.lossySource = lossy;
    return out;
}

Decoded decodeForeign(const QString& path, const QByteArray& bytes, SourceFormat format) {
    switch (format) {
    case SourceFormat::Heic:
        return fromForeign(decodeHeic(path), true);
    case SourceFormat::Avif:
        return fromForeign(decodeAvif(path), true);
    default:
        return fromForeign(decodeWebp(bytes), bytes.mid(12, 4) == "VP8 ");
    }
}

// Removes a chunk from a PNG file's bytes.
void withoutPngChunk(QByteArray& png, const char* type) {
    qsizetype at = 8; // the signature
    while (at + 12 <= png.size()) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > png.size() - at - 12)
            return;
        if (png.mid(at + 4, 4) == type) {
            png.remove(at, length + 12);
            return;
        }
        at += length + 12;
    }
}

QByteArray encodePng(const QImage& image, double dpiX, double dpiY) {
    QImage copy = image;
    copy.setDotsPerMeterX(int(std::lround(dpiX / kMetersPerInch)));
    copy.setDotsPerMeterY(int(std::lround(dpiY / kMetersPerInch)));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(copy))
        return QByteArray();
    // Whole dots per metre cannot say 96 per inch exactly; without them, readers assume it.
    if (std::abs(dpiX - 96.0) < 1e-6 && std::abs(dpiY - 96.0) < 1e-6)
        withoutPngChunk(out, "pHYs");
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

PicturePreparer::PicturePreparer(const pictureoptions::ShrinkOptions& shrink, const QString& folder,
                                 PictureReader reader)
    : m_shrink(shrink), m_folder(folder), m_reader(reader) {}

// A folder of its own per picture, so that the copy keeps the original's file name, which the
// built-in application shows as the picture's description (it judges the format by content);
// LibreOffice is given the copy's true extension.
QString PicturePreparer::copyPathFor(const QString& path, int index, const char* extension) const {
    const QString folder =
        QStringLiteral("%1/%2").arg(m_folder).arg(index, 5, 10, QLatin1Char('0'));
    if (!QDir().mkpath(folder))
        return QString();
    const QFileInfo original(path);
    if (m_reader == PictureReader::Package)
        return folder + QLatin1Char('/') + original.fileName();
    return folder + QLatin1Char('/') + original.completeBaseName() + QLatin1Char('.') +
           QLatin1String(extension);
}

PreparedPicture PicturePreparer::prepare(const QString& path, int index) const {
    PreparedPicture out;
    out.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out; // the application says why it cannot be inserted
    const SourceFormat format = sourceFormatOf(file.peek(8192));
    // Both applications take an SVG drawing themselves, and it has no pixels to make fewer.
    if (format == SourceFormat::Other || format == SourceFormat::Svg)
        return out;
    const bool convert = needsConversion(format) &&
                         !(m_reader == PictureReader::Calc && format == SourceFormat::WebP);
    if (!convert && !m_shrink.enabled)
        return out;
    const QByteArray bytes = file.readAll();
    const int target = m_shrink.enabled ? qMax(1, m_shrink.maxPixels) : 0;
    Decoded decoded = needsConversion(format)
                          ? decodeForeign(path, bytes, format)
                          : decodeStored(bytes, format, target > 0 ? target : INT_MAX);
    out.widthPoints = decoded.widthPoints;
    out.heightPoints = decoded.heightPoints;
    out.orientation = decoded.orientation;
    out.problem = decoded.problem;
    const bool smallEnough = qMax(decoded.fullWidth, decoded.fullHeight) <= target;
    if (decoded.image.isNull() || (!convert && smallEnough))
        return out;
    QImage image = decoded.image;
    if (target > 0 && qMax(image.width(), image.height()) > target) {
        image = image.scaled(fitted(decoded.fullWidth, decoded.fullHeight, target),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const double dpiX = decoded.dpiX * image.width() / qMax(1, decoded.fullWidth);
    const double dpiY = decoded.dpiY * image.height() / qMax(1, decoded.fullHeight);
    const bool png = alphaInUse(image) || (!decoded.lossySource && !looksLikePhoto(image));
    const QByteArray copy =
        png ? encodePng(image, dpiX, dpiY)
            : encodeJpeg(image, m_shrink.quality, makeExifBlock(decoded.orientation, dpiX, dpiY));
    // A copy no smaller than an original the package can hold is not worth storing.
    if (copy.isEmpty() || (!convert && copy.size() >= bytes.size()))
        return out;
    const QString copyPath = copyPathFor(path, index, png ? "png" : "jpg");
    if (copyPath.isEmpty() || !writeFile(copyPath, copy)) {
        out.problem = QStringLiteral("the copy could not be written to %1").arg(m_folder);
        return out;
    }
    out.path = copyPath;
    out.copy = true;
    return out;
}

} // namespace tamblor::pictureprep
