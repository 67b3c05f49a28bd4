#pragma once

namespace tamblor::sheets::protocol {

// The application's name: its default property, its window titles and its message boxes.
inline constexpr char kApplicationName[] = "Tamblor Sheets";

} // namespace tamblor::sheets::protocol
