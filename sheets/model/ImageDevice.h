#pragma once

#include <QIODevice>

namespace tamblor::sheets {

class CapturedImage;

// A read-only device over a captured picture's bytes, read through the image at each position,
// so a decoder takes what it needs without the picture being held in memory. The image must
// outlive the device.
class ImageDevice final : public QIODevice {
public:
    explicit ImageDevice(const CapturedImage& image);
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const CapturedImage& m_image;
};

} // namespace tamblor::sheets
