#pragma once

#include <QByteArray>

namespace tamblor::sheets {

// An SVG drawing as a package carries it: the drawing itself beside a PNG of it, for readers
// that draw no SVG (and for the window, which draws the PNG).
struct SvgPicture {
    // The natural size in points: its own lengths, or its view box at 96 pixels to the inch.
    double widthPoints = 0.0;
    double heightPoints = 0.0;
    QByteArray png;
};

// Whether the first bytes of a file are an SVG document's (XML whose root is <svg>).
bool looksLikeSvg(const char* head, qint64 size);

// Draws the SVG at its natural size, no more than `maxLongSide` pixels on its long side. Throws
// ModelError when it cannot be drawn or has no usable size.
SvgPicture renderSvg(const QByteArray& svg, int maxLongSide);

} // namespace tamblor::sheets
