#pragma once

#include <vector>

namespace tamblor::sheets {

// The sizes of a sheet's columns or rows (points): a default size and runs of consecutive
// indices sharing an explicit size, so that a width given for the columns 1 to 16384 is one
// entry. Offsets are found by binary search over cached run offsets, so a sheet with an
// explicit height on each of 100,000 rows still locates a row in logarithmic time.
class AxisSizes {
public:
    // An explicit size for the indices first..last (0-based, both included).
    struct Run {
        int first;
        int last;
        double size;
    };
    struct Position {
        int index;
        double offset;
    };

    AxisSizes(int count, double defaultSize);

    int count() const { return m_count; }
    double defaultSize() const { return m_defaultSize; }
    void setDefaultSize(double size);
    double size(int index) const;
    // Gives first..last (clamped to the axis) an explicit size; neighbouring runs of the same
    // size merge.
    void set(int first, int last, double size);
    // In ascending order, never overlapping.
    const std::vector<Run>& runs() const { return m_runs; }

    // Distance from the axis's start to the index's start.
    double offsetOf(int index) const;
    // The index holding a distance along the axis, with the distance's offset inside it.
    // Indices of size 0 are never found; distances beyond the end fall into the last index.
    Position locate(double at) const;

private:
    void refresh() const;
    double runEnd(std::size_t run) const;
    Position beyondEnd(double at) const;

    int m_count;
    double m_defaultSize;
    std::vector<Run> m_runs;
    // The offset of each run's first index; rebuilt after a change.
    mutable std::vector<double> m_runStarts;
    mutable bool m_stale = false;
};

} // namespace tamblor::sheets
