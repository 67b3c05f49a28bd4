/*
 * Decides header labels in three passes: usualSizes takes the median extent of the visible cells
 * and the longest label, stepFor turns these into the smallest 1-2-5 step that spaces labels with
 * a gap, and drawn keeps each step-th index whose label clears the last kept one by kGap.
 */
#include "sheets/window/HeaderLabels.h"

#include <algorithm>
#include <cmath>

namespace tamblor::sheets::window::headerlabels {

int fontPixels(double zoom) {
    return std::max(kMinimumFontPixels, int(std::lround(kFontPixelsAtFullSize * zoom)));
}

int bandHeight(double zoom) {
    // At zoom 1 the band is 12 + 8 = 20 pixels; at 0.5 the font is held at 9, so the band is 17.
    return fontPixels(zoom) + 8;
}

namespace {

// The median of the visible cells' extents and the longest label.
std::pair<double, double> usualSizes(const std::vector<Cell>& cells) {
    std::vector<double> extents;
    double label = 0;
    for (const Cell& cell : cells) {
        if (cell.extent > 0)
            extents.push_back(cell.extent);
        label = std::max(label, cell.labelExtent);
    }
    if (extents.empty())
        return {0, label};
    // For an even count nth_element picks the upper middle: of four extents, the third smallest.
    auto middle = extents.begin() + std::ptrdiff_t(extents.size() / 2);
    std::nth_element(extents.begin(), middle, extents.end());
    return {*middle, label};
}

// 1, 2, 5, 10, 20, 50, ...: the smallest whose span of usual cells holds a label and a gap.
int stepFor(double cellExtent, double labelExtent) {
    if (cellExtent <= 0)
        return 1;
    for (long step = 1;; step *= 10) {
        for (long factor : {1L, 2L, 5L}) {
            // Example: cells of 20 pixels and labels of 50 need 53; steps 1 and 2 give 20 and 40,
            // step 5 gives 100. The million cap ends the search for tiny cells.
            if (step * factor * cellExtent >= labelExtent + kGap || step * factor >= 1'000'000)
                return int(step * factor);
        }
    }
}

} // namespace

std::vector<int> drawn(const std::vector<Cell>& cells) {
    const auto [cellExtent, labelExtent] = usualSizes(cells);
    const int step = stepFor(cellExtent, labelExtent);
    std::vector<int> chosen;
    double lastEnd = -1e300;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        // With step 5 the kept indices are 4, 9, 14, shown as 5, 10, 15.
        if (cell.extent <= 0 || (cell.index + 1) % step != 0)
            continue;
        const double centre = cell.start + cell.extent / 2;
        const double begin = centre - cell.labelExtent / 2;
        if (begin < lastEnd + kGap)
            continue;
        chosen.push_back(int(i));
        lastEnd = centre + cell.labelExtent / 2;
    }
    return chosen;
}

} // namespace tamblor::sheets::window::headerlabels
