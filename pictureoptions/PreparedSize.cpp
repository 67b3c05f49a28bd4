#include "pictureoptions/PreparedSize.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamblor::pictureoptions {

namespace {

// The factor the size mode asks for; 1 for the natural size.
double scaleFor(const SizeOptions& size, double width, double height) {
    switch (size.mode) {
    case SizeMode::Natural:
        return 1.0;
    case SizeMode::Width:
        return size.width.points() / width;
    case SizeMode::Height:
        return size.height.points() / height;
    case SizeMode::Fit:
        return std::min(size.width.points() / width, size.height.points() / height);
    }
    return 1.0;
}

} // namespace

PreparedSize prepareSize(double naturalWidth, double naturalHeight, int orientation,
                         const SizeOptions& size, bool upright) {
    PreparedSize prepared;
    if (upright)
        prepared.turn = turnForOrientation(orientation);
    double width = naturalWidth;
    double height = naturalHeight;
    if (prepared.turn.swapsSides())
        std::swap(width, height);
    prepared.width = width;
    prepared.height = height;
    if (!(width > 0.0) || !(height > 0.0))
        return prepared;
    double scale = scaleFor(size, width, height);
    if (!size.enlarge)
        scale = std::min(scale, 1.0);
    // A zero length asks for no picture at all: such a size is not applied.
    if (!std::isfinite(scale) || scale <= 0.0 || scale == 1.0)
        return prepared;
    prepared.width = width * scale;
    prepared.height = height * scale;
    prepared.resized = true;
    return prepared;
}

} // namespace tamblor::pictureoptions
