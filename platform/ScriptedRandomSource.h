/*
 * Stands in for the random source in tests: next() dequeues the numbers given to queue() and
 * returns 0.0 once they run out, while seedFromClock only counts its calls for seeds().
 */
#pragma once

#include "platform/RandomSource.h"

#include <QQueue>

namespace tamblor::platform {

// For tests: returns queued numbers, then 0.
class ScriptedRandomSource final : public RandomSource {
public:
    void seedFromClock() override { ++m_seeds; }
    double next() override { return m_values.isEmpty() ? 0.0 : m_values.dequeue(); }

    void queue(double value) { m_values.enqueue(value); }
    int seeds() const { return m_seeds; }

private:
    QQueue<double> m_values;
    int m_seeds = 0;
};

} // namespace tamblor::platform
