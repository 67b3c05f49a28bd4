#include "PicturePreviews.h"

#include "model/CapturedImage.h"

#include <QBuffer>
#include <QImageReader>

namespace tamblor::sheets::window {

namespace {

QImage decodeScaled(const CapturedImage& image, QSize size) {
    QByteArray bytes;
    try {
        bytes = image.bytes();
    } catch (...) {
        return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    // Never decode larger than the picture itself.
    if (full.isValid() && (size.width() < full.width() || size.height() < full.height()))
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

QImage PicturePreviews::preview(const std::shared_ptr<const CapturedImage>& image, QSize size) {
    if (!image || size.isEmpty())
        return {};
    size = size.boundedTo(QSize(4096, 4096));
    Entry& entry = m_previews[image.get()];
    const bool stale = entry.image.lock() != image; // the address was reused by another image
    const bool tooSmall = !entry.preview.isNull() && (entry.preview.width() * 2 < size.width() ||
                                                      entry.preview.height() * 2 < size.height());
    if (stale || (tooSmall && !entry.failed) || (entry.preview.isNull() && !entry.failed)) {
        entry.image = image;
        entry.preview = decodeScaled(*image, size);
        entry.failed = entry.preview.isNull();
    }
    return entry.preview;
}

} // namespace tamblor::sheets::window
