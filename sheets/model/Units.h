#pragma once

#include <cmath>
#include <cstdint>

// The measures of the workbook model. Positions and sizes are points throughout the model; the
// package speaks EMU and pixels at 96 DPI.
namespace tamblor::sheets::units {

inline constexpr double kEmuPerPoint = 12700.0;
inline constexpr double kEmuPerPixel = 9525.0;
inline constexpr double kPointsPerPixel = 0.75;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kDefaultDpi = 96.0;
// A new workbook's columns are 64 px wide and its rows 20 px high.
inline constexpr double kDefaultColumnWidth = 48.0;
inline constexpr double kDefaultRowHeight = 15.0;
// The sheet's grid in the package's file format.
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxRows = 1048576;
// The widest column (255 characters of 7 px) and the highest row a sheet may have, and so the
// largest picture any sheet can hold.
inline constexpr double kMaxColumnWidth = 1785 * 0.75;
inline constexpr double kMaxRowHeight = 409.5;
inline constexpr double kMaxSheetWidth = kMaxColumns * kMaxColumnWidth;
inline constexpr double kMaxSheetHeight = kMaxRows * kMaxRowHeight;

inline std::int64_t pointsToEmu(double points) {
    return static_cast<std::int64_t>(std::llround(points * kEmuPerPoint));
}
inline double emuToPoints(std::int64_t emu) {
    return static_cast<double>(emu) / kEmuPerPoint;
}

} // namespace tamblor::sheets::units
