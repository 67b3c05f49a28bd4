#include "sheets/window/PicturePreviews.h"

#include "sheets/model/CapturedImage.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <memory>

namespace tamblor::sheets::window {

namespace {

// Larger than any picture a sheet holds (a 100-megapixel photograph is well under it): a bigger
// part is shown as a placeholder, unread.
constexpr qint64 kMaxPictureBytes = qint64(256) << 20;
// A decoder that cannot scale while it reads decodes the whole picture first: only pictures of
// at most this many bytes of pixels are decoded that way.
constexpr qint64 kMaxUnscaledBytes = PicturePreviews::kBudgetBytes;
constexpr int kAllocationLimitMb = int(kMaxUnscaledBytes >> 20);

QImage decodeScaled(const CapturedImage& image, QSize size) {
    if (image.size() > kMaxPictureBytes)
        return {};
    std::unique_ptr<QIODevice> device;
    try {
        device = image.device();
    } catch (...) {
        return {};
    }
    if (!device)
        return {};
    QImageReader reader(device.get());
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize full = reader.size();
    if (!full.isValid())
        return {};
    const bool scales = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (!scales && qint64(full.width()) * full.height() * 4 > kMaxUnscaledBytes)
        return {};
    // Never decode larger than the picture itself.
    if (size.width() < full.width() || size.height() < full.height())
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace

QImage PicturePreviews::preview(const std::shared_ptr<const CapturedImage>& image, QSize size) {
    if (!image || size.isEmpty())
        return {};
    size = size.boundedTo(QSize(4096, 4096));
    Entry& entry = m_previews[image.get()];
    entry.paint = m_paint;
    const bool stale = entry.image.lock() != image; // the address was reused by another image
    const bool tooSmall = !entry.preview.isNull() && (entry.preview.width() * 2 < size.width() ||
                                                      entry.preview.height() * 2 < size.height());
    if (stale || (tooSmall && !entry.failed) || (entry.preview.isNull() && !entry.failed)) {
        entry.image = image;
        m_bytes -= entry.preview.sizeInBytes();
        entry.preview = decodeScaled(*image, size);
        m_bytes += entry.preview.sizeInBytes();
        entry.failed = entry.preview.isNull();
    }
    const QImage shown = entry.preview;
    if (m_bytes > kBudgetBytes)
        dropUnshown();
    return shown;
}

// Pictures moved off screen (a run inserts each at the active cell, then moves it on) or
// deleted would otherwise keep their previews for the window's life.
void PicturePreviews::dropUnshown() {
    for (auto it = m_previews.begin(); it != m_previews.end();) {
        if (it->second.paint != m_paint || it->second.image.expired()) {
            m_bytes -= it->second.preview.sizeInBytes();
            it = m_previews.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tamblor::sheets::window
