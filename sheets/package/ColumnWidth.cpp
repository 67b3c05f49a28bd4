/*
 * Converts between the file's character-based column widths and points, going through whole pixels
 * at 7 px per digit.
 */
#include "sheets/package/ColumnWidth.h"

#include "sheets/model/Units.h"

#include <cmath>

namespace tamblor::sheets::columnwidth {

namespace {

constexpr double kDigitPixels = 7.0;
constexpr double kPaddingPixels = 5.0;
constexpr double kDefaultWidthStep = 8.0;

} // namespace

double toPoints(double fileWidth) {
    if (!(fileWidth > 0))
        return 0.0;
    // A width of 8.43 gives (2158.08 + 18) / 256 × 7 = 59.5, which truncates to 59 px; zero,
    // negative and NaN widths return 0 above.
    double pixels =
        std::trunc(((256.0 * fileWidth + std::trunc(128.0 / kDigitPixels)) / 256.0) * kDigitPixels);
    return pixels * units::kPointsPerPixel;
}

double fromPoints(double points) {
    double pixels = std::round(points / units::kPointsPerPixel);
    return std::round(pixels / kDigitPixels * 256.0) / 256.0;
}

double pointsFromBaseWidth(double baseCharacters) {
    double pixels = baseCharacters * kDigitPixels + kPaddingPixels;
    // A base of 8 characters gives 61 px, which rounds up to 64 px.
    pixels = std::ceil(pixels / kDefaultWidthStep) * kDefaultWidthStep;
    return pixels * units::kPointsPerPixel;
}

} // namespace tamblor::sheets::columnwidth
