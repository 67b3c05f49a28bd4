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
    int cachedCount() const { return int(m_previews.size()); }
    void clear() { m_previews.clear(); }

private:
    struct Entry {
        std::weak_ptr<const CapturedImage> image;
        QImage preview;
        bool failed = false;
    };
    std::unordered_map<const CapturedImage*, Entry> m_previews;
};

} // namespace tamblor::sheets::window
