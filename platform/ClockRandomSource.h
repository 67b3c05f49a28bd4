/*
 * Clock-seeded random source; until seedFromClock is called, the engine starts from the fixed seed
 * 0.
 */
#pragma once

#include "platform/RandomSource.h"

#include <random>

namespace tamblor::platform {

class ClockRandomSource final : public RandomSource {
public:
    void seedFromClock() override;
    double next() override;

private:
    std::mt19937 m_engine{0};
};

} // namespace tamblor::platform
