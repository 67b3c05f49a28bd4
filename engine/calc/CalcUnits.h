#pragma once

namespace tamblor::engine::calc {

// Calc measures shapes and cells in hundredths of a millimetre; the interface speaks points.
int pointsToHmm(double points);
double hmmToPoints(int hmm);

struct HmmSize {
    int width = 0;
    int height = 0;
};

// The size a picture is inserted at: its physical size from its own resolution, or its pixels
// at 96 DPI when the file states no resolution (Calc then reports a physical size of 0x0).
HmmSize naturalSize(HmmSize physical, HmmSize pixels);

} // namespace tamblor::engine::calc
