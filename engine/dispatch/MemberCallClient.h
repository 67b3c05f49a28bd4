#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/dispatch/Channel.h"

#include <memory>

namespace tamblor::engine::dispatch {

// The client side of member calls: the spreadsheet interface over late-bound member calls, every
// member of the interface one call through the channel, named as the application's object model
// names it. In the built-in application, sheets/automation/MemberCallServer answers them.
std::shared_ptr<SpreadsheetApplication> makeMemberCallClient(std::shared_ptr<Channel> channel);

} // namespace tamblor::engine::dispatch
