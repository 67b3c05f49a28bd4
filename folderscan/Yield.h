#pragma once

#include <functional>

namespace tamblor::folderscan {

// Lets the window repaint and handle input in the middle of a long operation.
using Yield = std::function<void()>;

} // namespace tamblor::folderscan
