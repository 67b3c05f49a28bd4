#pragma once

#include <QByteArrayView>
#include <QString>

namespace tamblor::pictureoptions {

// How a stored picture must be turned to appear as the camera meant it: first mirrored within
// its frame, then turned clockwise about its centre, as a drawing's frame is.
struct Turn {
    int degrees = 0; // clockwise: 0, 90, 180 or 270
    bool flipHorizontal = false;
    bool flipVertical = false;

    // A quarter turn shows the picture's width as its height.
    bool swapsSides() const { return degrees == 90 || degrees == 270; }
    bool isNone() const { return degrees == 0 && !flipHorizontal && !flipVertical; }

    friend bool operator==(const Turn&, const Turn&) = default;
};

// The EXIF orientation (1..8) of a JPEG's or a TIFF's bytes. 1, "as stored", when the bytes are
// neither, carry no orientation, or their EXIF block is broken or holds a value outside 1..8.
int exifOrientation(QByteArrayView bytes);
// The same for a file; 1 when it cannot be read.
int exifOrientationOfFile(const QString& path);

// The turn that shows a picture of this EXIF orientation upright; none for 1 and unknown values.
Turn turnForOrientation(int orientation);

} // namespace tamblor::pictureoptions
