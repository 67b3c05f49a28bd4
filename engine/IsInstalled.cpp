/*
 * Reports the missing application once; the caller only reads the returned flag.
 */
#include "engine/IsInstalled.h"

#include "engine/SpreadsheetApplication.h"
#include "platform/MessageBoxService.h"

namespace tamblor::engine {

bool CheckExcelInstalled(ApplicationProvider& provider, platform::MessageBoxService& boxes) {
    bool created = false;
    try {
        // The test instance is a temporary, released at the end of this statement.
        created = provider.create() != nullptr;
    } catch (...) {
        created = false;
    }
    if (!created)
        boxes.ok(applicationTexts(provider.product()).notInstalled);
    return created;
}

} // namespace tamblor::engine
