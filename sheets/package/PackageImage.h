#pragma once

#include "sheets/model/CapturedImage.h"
#include "sheets/package/ZipReader.h"

#include <memory>
#include <optional>

namespace tamblor::sheets {

// A picture's media part inside an opened package, read from the package's private copy.
class PackageImage final : public CapturedImage {
public:
    PackageImage(std::shared_ptr<ZipReader> zip, qint64 index, qint64 size, ImageInfo info);
    const ImageInfo& info() const override { return m_info; }
    qint64 size() const override { return m_size; }
    qint64 read(qint64 offset, char* into, qint64 length) const override;
    std::uint32_t contentKey() const override;
    // Inflates the media part as it is read.
    std::unique_ptr<QIODevice> device() const override;

private:
    std::shared_ptr<ZipReader> m_zip;
    qint64 m_index;
    qint64 m_size;
    ImageInfo m_info;
    mutable std::optional<std::uint32_t> m_key;
};

} // namespace tamblor::sheets
