/*
 * Seeds a Mersenne Twister from milliseconds since midnight and draws doubles uniformly in [0, 1).
 */
#include "platform/ClockRandomSource.h"

#include <QTime>

namespace tamblor::platform {

void ClockRandomSource::seedFromClock() {
    m_engine.seed(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay()));
}

double ClockRandomSource::next() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

} // namespace tamblor::platform
