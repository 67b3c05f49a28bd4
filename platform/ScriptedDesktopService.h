#pragma once

#include "platform/DesktopService.h"

#include <QStringList>

namespace tamblor::platform {

// For tests: records what would be opened and reports a pointer position set by the test.
class ScriptedDesktopService final : public DesktopService {
public:
    void openUrl(const QString& url) override { m_urls << url; }
    void openFolder(const QString& path) override { m_folders << path; }
    QPoint pointerPosition() override { return m_pointer; }

    void setPointerPosition(QPoint p) { m_pointer = p; }
    const QStringList& openedUrls() const { return m_urls; }
    const QStringList& openedFolders() const { return m_folders; }

private:
    QStringList m_urls;
    QStringList m_folders;
    QPoint m_pointer;
};

} // namespace tamblor::platform
