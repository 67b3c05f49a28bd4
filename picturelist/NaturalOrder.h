#pragma once

#include <QString>

namespace tamblor::picturelist {

// The order a file manager shows names in: letter case ignored, runs of digits compared by their
// numeric value ("img2" before "img10"). Names equal in that order fall back to a plain
// comparison, so the order is total and listings are deterministic.
bool naturalLess(const QString& a, const QString& b);

} // namespace tamblor::picturelist
