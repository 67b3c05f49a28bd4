/*
 * Keeps the sizes along one axis as sorted, non-overlapping runs over a default size, and turns
 * indices into distances and distances back into indices. set rewrites the run list and marks the
 * cached run-start offsets stale. offsetOf and locate call refresh first, which rebuilds those
 * offsets in one pass, so the cost of rebuilding is paid only after a change. size needs no cache,
 * because it searches the runs by index.
 */
#include "sheets/model/AxisSizes.h"

#include <algorithm>
#include <cmath>

namespace tamblor::sheets {

AxisSizes::AxisSizes(int count, double defaultSize) : m_count(count), m_defaultSize(defaultSize) {}

void AxisSizes::setDefaultSize(double size) {
    m_defaultSize = size;
    m_stale = true;
}

double AxisSizes::size(int index) const {
    // upper_bound finds the first run that starts after index, so the run just before it is the
    // only one that can contain index.
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                  [](int i, const Run& run) { return i < run.first; });
    if (after == m_runs.begin() || std::prev(after)->last < index)
        return m_defaultSize;
    return std::prev(after)->size;
}

void AxisSizes::set(int first, int last, double size) {
    first = std::max(first, 0);
    last = std::min(last, m_count - 1);
    // A range that lies wholly outside the axis ends up with first above last after clamping, and
    // nothing changes.
    if (first > last)
        return;
    m_stale = true;
    // Reading a file gives runs in ascending order: append without moving anything.
    if (m_runs.empty() || m_runs.back().last < first) {
        if (!m_runs.empty() && m_runs.back().last + 1 == first && m_runs.back().size == size)
            m_runs.back().last = last;
        else
            m_runs.push_back({first, last, size});
        return;
    }
    // The general path rebuilds the list. An old run that ends before first is kept whole; a run
    // that reaches first is split into its part before first and its part after last, and the new
    // run is inserted once. Runs lying wholly inside the new range are dropped. For example, runs
    // {0..9 @20} with set(3,5,30) give {0..2 @20}, {3..5 @30} and {6..9 @20}.
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + 2);
    auto add = [&runs](Run run) {
        if (!runs.empty() && runs.back().last + 1 == run.first && runs.back().size == run.size)
            runs.back().last = run.last;
        else
            runs.push_back(run);
    };
    bool placed = false;
    for (const Run& run : m_runs) {
        if (run.last < first) {
            add(run);
            continue;
        }
        if (run.first < first)
            add({run.first, first - 1, run.size});
        if (!placed) {
            add({first, last, size});
            placed = true;
        }
        if (run.last > last)
            add({std::max(run.first, last + 1), run.last, run.size});
    }
    if (!placed)
        add({first, last, size});
    m_runs = std::move(runs);
}

void AxisSizes::refresh() const {
    // The size test also forces a rebuild when the cache does not match the number of runs.
    if (!m_stale && m_runStarts.size() == m_runs.size())
        return;
    m_runStarts.resize(m_runs.size());
    double offset = 0;
    int index = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        // Each gap before a run counts at the default size. With a default of 15 and one run {2..3
        // @30}, the run starts at 2*15 = 30, and offset reaches 90 after the run.
        offset += (m_runs[i].first - index) * m_defaultSize;
        m_runStarts[i] = offset;
        offset += (m_runs[i].last - m_runs[i].first + 1) * m_runs[i].size;
        index = m_runs[i].last + 1;
    }
    m_stale = false;
}

double AxisSizes::runEnd(std::size_t run) const {
    return m_runStarts[run] + (m_runs[run].last - m_runs[run].first + 1) * m_runs[run].size;
}

double AxisSizes::offsetOf(int index) const {
    refresh();
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                  [](int i, const Run& run) { return i < run.first; });
    if (after == m_runs.begin())
        return index * m_defaultSize;
    const std::size_t run = std::size_t(after - m_runs.begin()) - 1;
    const Run& r = m_runs[run];
    if (index <= r.last)
        return m_runStarts[run] + (index - r.first) * r.size;
    // An index past the run's last index lies in the default-sized gap that follows the run.
    return runEnd(run) + (index - r.last - 1) * m_defaultSize;
}

AxisSizes::Position AxisSizes::beyondEnd(double at) const {
    const int last = m_count - 1;
    // The last index takes the whole remainder, so the returned offset can exceed that index's
    // size.
    return {last, at - offsetOf(last)};
}

AxisSizes::Position AxisSizes::locate(double at) const {
    refresh();
    at = std::max(0.0, at);
    // The last run starting at or before the distance; the distance lies in it or in the
    // default-sized gap after it.
    auto after = std::upper_bound(m_runStarts.begin(), m_runStarts.end(), at);
    double gapStart = 0;
    int gapFirst = 0;
    if (after != m_runStarts.begin()) {
        const std::size_t run = std::size_t(after - m_runStarts.begin()) - 1;
        const Run& r = m_runs[run];
        // Requiring size > 0 avoids a division by zero, so a run of size 0 is never the answer.
        if (r.size > 0 && at < runEnd(run)) {
            const int steps =
                std::min(int(std::floor((at - m_runStarts[run]) / r.size)), r.last - r.first);
            return {r.first + steps, at - m_runStarts[run] - steps * r.size};
        }
        gapStart = runEnd(run);
        gapFirst = r.last + 1;
    }
    const std::size_t next = std::size_t(after - m_runStarts.begin());
    const int gapEnd = next < m_runs.size() ? m_runs[next].first : m_count;
    if (m_defaultSize > 0 && gapFirst < gapEnd) {
        const double steps = std::floor((at - gapStart) / m_defaultSize);
        // Clamped to the gap: beyond the axis's end the last index holds the rest.
        const int index = int(std::min<double>(gapFirst + steps, gapEnd - 1));
        return {index, at - gapStart - (index - gapFirst) * m_defaultSize};
    }
    return beyondEnd(at);
}

} // namespace tamblor::sheets
