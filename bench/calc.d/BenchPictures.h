#pragma once

#include <QStringList>
#include <chrono>

namespace calcbench {

// count different JPEGs of width x height pixels at 96 DPI in folder; returns their paths.
QStringList makePictures(const QString& folder, int count, int width, int height);
QStringList picturesIn(const QString& folder);

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace calcbench
