#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <random>

// Picture files the preparation tests make on the spot: photo-like ones (gradients and grain,
// which compress like photographs), drawings of few colours, pictures with transparency, and
// the formats a package cannot hold, written by their libraries' own command-line encoders.
namespace tamblor::testing {

// A distinct colour every picture shows, so that a rendering can be searched for it.
inline const QColor kMark(255, 0, 255);

inline QImage photoImage(int width, int height, int seed = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    std::minstd_rand grain(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(grain() % 40);
            line[x] = qRgb((x * 255 / width + n) % 256, (y * 255 / height + n) % 256,
                           ((x + y) * 128 / (width + height) + n) % 256);
        }
    }
    QPainter(&image).fillRect(width / 4, height / 4, width / 2, height / 2, kMark);
    return image;
}

// A photo cut out: its border transparent.
inline QImage cutOutPhotoImage(int width, int height) {
    QImage image = photoImage(width, height).convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect inside(width / 10, height / 10, width * 8 / 10, height * 8 / 10);
    const QRegion border = QRegion(image.rect()) - QRegion(inside);
    painter.setClipRegion(border);
    painter.fillRect(image.rect(), Qt::transparent);
    return image;
}

inline QImage drawingImage(int width, int height, bool transparent) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(transparent ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.setBrush(kMark);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QRect(width / 8, height / 8, width * 3 / 4, height * 3 / 4));
    return image;
}

inline void setDpi(QImage& image, int dpi) {
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
}

// Runs an encoder of a Debian package; empty path when it is missing or fails.
inline QString encode(const QString& program, const QStringList& arguments, const QString& out) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                   QFileInfo::exists(out)
               ? out
               : QString();
}

// Qt writes no GIF: ImageMagick makes it from a PNG.
inline QString saveImage(QImage image, const QString& path, const char* format, int dpi = 96) {
    QDir().mkpath(QFileInfo(path).path());
    setDpi(image, dpi);
    if (QByteArray(format) == "GIF") {
        // Out of the picture's folder's file list.
        const QString source = QFileInfo(path).path() + "/.sources/" + QFileInfo(path).fileName();
        QDir().mkpath(QFileInfo(source).path());
        return image.save(source, "PNG") ? encode("convert", {source, path}, path) : QString();
    }
    return image.save(path, format) ? path : QString();
}

inline QByteArray checksum(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A picture in one of the formats stored as a copy, from a PNG source: "heic", "avif", "webp"
// (lossy without transparency, lossless with it).
inline QString makeForeign(const QString& folder, const QString& name, const QImage& image) {
    const QString source = saveImage(image, folder + "/.sources/" + name + ".png", "PNG");
    const QString out = folder + "/" + name;
    const QString suffix = QFileInfo(name).suffix();
    if (suffix == "heic")
        return encode("heif-enc", {"-q", "90", "-o", out, source}, out);
    if (suffix == "avif")
        return encode("avifenc", {"-s", "8", source, out}, out);
    if (image.hasAlphaChannel())
        return encode("cwebp", {"-quiet", "-lossless", source, "-o", out}, out);
    return encode("cwebp", {"-quiet", "-q", "90", source, "-o", out}, out);
}

// An SVG drawing of the given size (with units, "6cm"), its view box 60 x 40.
inline QString makeSvg(const QString& path, const QString& width, const QString& height) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                              "height=\"%2\" viewBox=\"0 0 60 40\"><rect x=\"5\" y=\"5\" "
                              "width=\"50\" height=\"30\" fill=\"#ff00ff\"/></svg>\n")
                   .arg(width, height)
                   .toUtf8());
    return path;
}

} // namespace tamblor::testing
