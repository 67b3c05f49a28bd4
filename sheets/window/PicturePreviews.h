#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <unordered_map>

namespace tamblor::sheets {
class CapturedImage;
}

namespace tamblor::sheets::window {

// Pictures decoded at the size they are shown, never at full size: the decoder scales while it
// reads, and only the previews are kept. A picture is decoded when it is first shown, again
// only when it is shown much larger than its preview.
class PicturePreviews {
public:
    // The preview for showing the image at about `size` pixels; a null image when it cannot be
    // decoded (the view then draws a placeholder).
    QImage preview(const std::shared_ptr<const CapturedImage>& image, QSize size);
    // Called before each paint: previews not shown since may be dropped when the cache is full.
    void beginPaint() { ++m_paint; }
    int cachedCount() const { return int(m_previews.size()); }
    qint64 cachedBytes() const { return m_bytes; }
    void clear() {
        m_previews.clear();
        m_bytes = 0;
    }

    // What the previews may hold before those not shown in the current paint are dropped.
    static constexpr qint64 kBudgetBytes = 64 * 1024 * 1024;

private:
    struct Entry {
        std::weak_ptr<const CapturedImage> image;
        QImage preview;
        bool failed = false;
        quint64 paint = 0;
    };
    void dropUnshown();

    std::unordered_map<const CapturedImage*, Entry> m_previews;
    qint64 m_bytes = 0;
    quint64 m_paint = 0;
};

} // namespace tamblor::sheets::window
