/*
 * Presents a CapturedImage as a read-only QIODevice, opened on construction, whose reads pass the
 * current position to the image.
 */
#include "sheets/model/ImageDevice.h"

#include "sheets/model/CapturedImage.h"

namespace tamblor::sheets {

ImageDevice::ImageDevice(const CapturedImage& image) : m_image(image) {
    open(QIODevice::ReadOnly);
}

qint64 ImageDevice::size() const {
    return m_image.size();
}

qint64 ImageDevice::readData(char* data, qint64 maxSize) {
    return m_image.read(pos(), data, maxSize);
}

} // namespace tamblor::sheets
