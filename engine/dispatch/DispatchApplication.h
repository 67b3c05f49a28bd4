#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/dispatch/Channel.h"

#include <memory>

namespace tamblor::engine::dispatch {

// The spreadsheet interface over late-bound member calls: every member of the interface is one
// call through the channel, named as the application's object model names it.
std::shared_ptr<SpreadsheetApplication> makeDispatchApplication(std::shared_ptr<Channel> channel);

} // namespace tamblor::engine::dispatch
