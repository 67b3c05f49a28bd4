#pragma once

#include "sheets/model/ImageInfo.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace tamblor::sheets {

// The bytes of a picture as they were when it was inserted (or as its package held them),
// independent of the original file. Immutable; shared by every picture that shows it.
class CapturedImage {
public:
    virtual ~CapturedImage() = default;
    virtual const ImageInfo& info() const = 0;
    virtual qint64 size() const = 0;
    // Reads up to `length` bytes at `offset`; returns the count read, 0 at the end, -1 on error.
    virtual qint64 read(qint64 offset, char* into, qint64 length) const = 0;
    // The whole picture. Throws ModelError when the bytes cannot be read.
    QByteArray bytes() const;
    // A read-only device over the bytes, open, for decoding without holding the picture in
    // memory; valid while the image lives. Reading from the start onwards is cheapest.
    virtual std::unique_ptr<QIODevice> device() const;
    // The CRC-32 of the bytes (as a zip entry of them records it): two images with equal keys
    // and sizes may hold the same bytes; equal bytes give equal keys.
    virtual std::uint32_t contentKey() const = 0;
    // Where the bytes lie, unchanged, in an open file: for copying them inside the kernel.
    struct FileSpan {
        int fd = -1;
        qint64 offset = 0;
    };
    // None when the bytes are not kept plainly in a file; the descriptor lives as the image.
    virtual std::optional<FileSpan> fileSpan() const { return std::nullopt; }
    // For a PNG drawn from an SVG drawing: the drawing, which a package stores beside it.
    virtual std::shared_ptr<const CapturedImage> svgSource() const { return nullptr; }
    // Whether the bytes equal the other image's bytes, compared in full.
    bool sameBytes(const CapturedImage& other) const;
};

} // namespace tamblor::sheets
