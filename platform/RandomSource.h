#pragma once

namespace tamblor::platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Seeds from the clock (seconds since midnight).
    virtual void seedFromClock() = 0;
    // A number in [0, 1).
    virtual double next() = 0;
};

} // namespace tamblor::platform
