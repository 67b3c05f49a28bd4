#pragma once

#include "platform/MessageBoxService.h"

class QWidget;

namespace tamblor::platform {

class QtMessageBoxService final : public MessageBoxService {
public:
    // Boxes are modal to the application; parent may be null.
    explicit QtMessageBoxService(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void okWithCaption(const QString& text, const QString& caption, MessageIcon icon) override;
    bool yesNoWithCaption(const QString& text, const QString& caption) override;

private:
    QWidget* m_parent;
};

} // namespace tamblor::platform
