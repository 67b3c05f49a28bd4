/*
 * Converts between points and hundredths of a millimetre, rounding to whole units. It also gives a
 * picture's natural size: the physical size when both sides are positive, else the pixel size
 * taken at 96 dpi.
 */
#include "engine/calc/CalcUnits.h"

#include <cmath>

namespace tamblor::engine::calc {

namespace {

constexpr double kHmmPerInch = 2540.0;
constexpr double kPointsPerInch = 72.0;
constexpr double kDefaultDpi = 96.0;

int pixelsAtDefaultDpi(int pixels) {
    // At 96 dpi, 96 pixels become 2540.
    return static_cast<int>(std::lround(pixels * kHmmPerInch / kDefaultDpi));
}

} // namespace

int pointsToHmm(double points) {
    return static_cast<int>(std::lround(points * kHmmPerInch / kPointsPerInch));
}

double hmmToPoints(int hmm) {
    return hmm * kPointsPerInch / kHmmPerInch;
}

HmmSize naturalSize(HmmSize physical, HmmSize pixels) {
    if (physical.width > 0 && physical.height > 0)
        return physical;
    return {pixelsAtDefaultDpi(pixels.width), pixelsAtDefaultDpi(pixels.height)};
}

} // namespace tamblor::engine::calc
