/*
 * Default hooks: each non-null container is wrapped in its Forwarding class together with this
 * hooks object, so everything reached below it passes through the same overrides.
 * shared_from_this() requires the hooks to be owned by a shared_ptr, otherwise it throws
 * std::bad_weak_ptr.
 */
#include "engine/ForwardingApplication.h"

namespace tamblor::engine {

// An object the inner application does not have (no active workbook) stays nothing.

std::shared_ptr<Workbooks> ForwardingHooks::workbooks(std::shared_ptr<Workbooks> inner) {
    return inner ? std::make_shared<ForwardingWorkbooks>(std::move(inner), shared_from_this())
                 : nullptr;
}

std::shared_ptr<Workbook> ForwardingHooks::workbook(std::shared_ptr<Workbook> inner) {
    return inner ? std::make_shared<ForwardingWorkbook>(std::move(inner), shared_from_this())
                 : nullptr;
}

std::shared_ptr<Sheets> ForwardingHooks::sheets(std::shared_ptr<Sheets> inner) {
    return inner ? std::make_shared<ForwardingSheets>(std::move(inner), shared_from_this())
                 : nullptr;
}

std::shared_ptr<Sheet> ForwardingHooks::sheet(std::shared_ptr<Sheet> inner) {
    return inner ? std::make_shared<ForwardingSheet>(std::move(inner), shared_from_this())
                 : nullptr;
}

} // namespace tamblor::engine
