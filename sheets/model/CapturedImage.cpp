#include "sheets/model/CapturedImage.h"

#include "sheets/model/ImageDevice.h"
#include "sheets/model/ModelError.h"

#include <cstring>
#include <vector>

namespace tamblor::sheets {

QByteArray CapturedImage::bytes() const {
    QByteArray all(size(), Qt::Uninitialized);
    qint64 done = 0;
    while (done < all.size()) {
        qint64 got = read(done, all.data() + done, all.size() - done);
        if (got <= 0)
            throw ModelError(QStringLiteral("The picture's stored bytes could not be read."));
        done += got;
    }
    return all;
}

std::unique_ptr<QIODevice> CapturedImage::device() const {
    return std::make_unique<ImageDevice>(*this);
}

bool CapturedImage::sameBytes(const CapturedImage& other) const {
    if (size() != other.size() || contentKey() != other.contentKey())
        return false;
    // Bytes kept in a package are a stream that each read starts again from its beginning, so
    // few large chunks keep a comparison from decompressing a big picture over and over.
    constexpr qint64 kChunk = 4 * 1024 * 1024;
    std::vector<char> mine(size_t(std::min(kChunk, size())));
    std::vector<char> theirs(mine.size());
    const qint64 chunk = qint64(mine.size());
    for (qint64 offset = 0; offset < size();) {
        qint64 got = read(offset, mine.data(), chunk);
        if (got <= 0)
            return false;
        qint64 matched = 0;
        while (matched < got) {
            qint64 part = other.read(offset + matched, theirs.data(), got - matched);
            if (part <= 0 || std::memcmp(mine.data() + matched, theirs.data(), size_t(part)) != 0)
                return false;
            matched += part;
        }
        offset += got;
    }
    return true;
}

} // namespace tamblor::sheets
