/*
 * Implements DesktopService with Qt's desktop services and cursor, with no state of its own.
 */
#pragma once

#include "platform/DesktopService.h"

namespace tamblor::platform {

class QtDesktopService final : public DesktopService {
public:
    void openUrl(const QString& url) override;
    void openFolder(const QString& path) override;
    QPoint pointerPosition() override;
};

} // namespace tamblor::platform
