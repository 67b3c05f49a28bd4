/*
 * Qt implementation of DialogService; the dialogs are parented to m_parent, which may be null and
 * can be changed later with setParent.
 */
#pragma once

#include "platform/DialogService.h"

class QWidget;

namespace tamblor::platform {

class QtDialogService final : public DialogService {
public:
    explicit QtDialogService(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    QStringList openFiles(const QString& title, const QString& filter, bool multiSelect,
                          const QString& startFolder) override;
    QString chooseFolder(const QString& prompt, const QString& startFolder) override;
    std::optional<QString> inputText(const QString& prompt, const QString& title,
                                     const QString& defaultText) override;

private:
    // Not owned here: nothing in this class deletes it.
    QWidget* m_parent;
};

} // namespace tamblor::platform
