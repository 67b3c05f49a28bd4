/*
 * Converts between Calc's shape frame (unturned size, reference corner, clockwise turn) and the
 * shown box, centred on the turned frame with the frame's sides, swapped for a quarter turn.
 * cornerToCentre gives the centre's offset from the corner under a turn; shownBox and frameFor use
 * it in opposite directions, so frameFor(shownBox(f), f.rotation) gives f back up to rounding. The
 * angle helpers map Calc's counter-clockwise hundredths to clockwise degrees and back.
 */
#include "engine/calc/CalcFrame.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tamblor::engine::calc {

namespace {

// Where the frame's centre lies from its reference corner, turned clockwise with it (y down).
std::pair<double, double> cornerToCentre(double width, double height, double rotation) {
    const double radians = rotation * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double dx = width / 2.0, dy = height / 2.0;
    // For 90 degrees c is 0 and s is 1, giving (-dy, dx): a 200 by 100 frame has its centre 50
    // left of and 100 below its corner.
    return {dx * c - dy * s, dx * s + dy * c};
}

} // namespace

bool swapsSides(double rotation) {
    // Each boundary belongs to the range above it: 45 swaps, 135 does not.
    return (rotation >= 45.0 && rotation < 135.0) || (rotation >= 225.0 && rotation < 315.0);
}

HmmBox shownBox(const HmmFrame& frame) {
    if (frame.rotation == 0.0)
        return {frame.x, frame.y, frame.width, frame.height};
    const auto [cx, cy] = cornerToCentre(frame.width, frame.height, frame.rotation);
    double width = frame.width, height = frame.height;
    if (swapsSides(frame.rotation))
        std::swap(width, height);
    // Turned by sines and cosines, a box meant to start at 0 may start at -3e-15.
    auto tidy = [](double hmm) { return std::round(hmm * 1e6) / 1e6; };
    return {tidy(frame.x + cx - width / 2.0), tidy(frame.y + cy - height / 2.0), width, height};
}

HmmFrame frameFor(const HmmBox& shown, double rotation) {
    if (rotation == 0.0)
        return {shown.left, shown.top, shown.width, shown.height, 0.0};
    double width = shown.width, height = shown.height;
    if (swapsSides(rotation))
        std::swap(width, height);
    const auto [cx, cy] = cornerToCentre(width, height, rotation);
    return {shown.left + shown.width / 2.0 - cx, shown.top + shown.height / 2.0 - cy, width, height,
            rotation};
}

double clockwiseDegrees(int rotateAngle) {
    // The double remainder brings negative angles into 0..35999; -9000 gives 27000, shown as 90
    // clockwise degrees.
    const int counter = ((rotateAngle % 36000) + 36000) % 36000;
    return counter == 0 ? 0.0 : (36000 - counter) / 100.0;
}

int rotateAngle(double clockwiseDegrees) {
    const long hundredths = std::lround(clockwiseDegrees * 100.0);
    // 90 degrees is 9000 hundredths and gives 27000; the outer +36000 and remainder keep negative
    // inputs in range, so -90 gives 9000.
    return int(((36000 - hundredths % 36000) % 36000 + 36000) % 36000);
}

} // namespace tamblor::engine::calc
