#pragma once

#include "sheets/model/CapturedImage.h"

#include <QString>
#include <memory>

namespace tamblor::sheets {

struct ImageSpool;

// Captures picture files into one private spool file (created in the temporary folder and
// removed from it at once, so nothing is left behind even after a crash). Memory stays small
// however many and however large the pictures are: only their headers pass through memory.
class ImageStore {
public:
    // Throws ModelError when no spool file can be created in `folder` (default: the temporary
    // folder).
    explicit ImageStore(const QString& folder = QString());
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // Copies the picture file's current bytes (a gzip-compressed metafile: the metafile inside)
    // and reads its header. Throws ModelError with a clear description when the file cannot be
    // read or is not a picture of a supported format.
    std::shared_ptr<const CapturedImage> capture(const QString& path);
    // The same for bytes in memory.
    std::shared_ptr<const CapturedImage> captureBytes(const QByteArray& bytes);

    // Bytes held by the spool file so far.
    qint64 spoolSize() const;

private:
    std::shared_ptr<const CapturedImage> captureSvg(qint64 start, qint64 size, std::uint32_t crc);

    std::shared_ptr<ImageSpool> m_spool;
};

} // namespace tamblor::sheets
