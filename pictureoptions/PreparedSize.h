#pragma once

#include "pictureoptions/ExifOrientation.h"
#include "pictureoptions/PictureOptions.h"

namespace tamblor::pictureoptions {

// How one inserted picture is shown: its size in points as shown (upright when turned) and the
// turn of its frame.
struct PreparedSize {
    double width = 0.0;
    double height = 0.0;
    Turn turn;
    // Whether the size differs from the picture's natural one (turned upright).
    bool resized = false;

    friend bool operator==(const PreparedSize&, const PreparedSize&) = default;
};

// The shown size of a picture whose natural size (its pixels at its resolution, as stored) is
// naturalWidth x naturalHeight points and whose EXIF orientation is given: turned upright when
// `upright` (a quarter turn swaps the sides), then brought to the size the options ask for, the
// aspect ratio kept and never made larger unless they allow it. A picture without area stays as
// it is.
PreparedSize prepareSize(double naturalWidth, double naturalHeight, int orientation,
                         const SizeOptions& size, bool upright);

} // namespace tamblor::pictureoptions
