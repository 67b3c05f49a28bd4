#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tamblor::platform {

// The modal file, folder and text-input dialogs.
class DialogService {
public:
    virtual ~DialogService() = default;
    // Returns the chosen files (several when multiSelect), empty when cancelled. The filter is one
    // entry in the form "Description (*.a *.b)". An empty startFolder leaves the choice to Qt.
    virtual QStringList openFiles(const QString& title, const QString& filter, bool multiSelect,
                                  const QString& startFolder) = 0;
    // Returns the chosen folder, or an empty text when cancelled.
    virtual QString chooseFolder(const QString& prompt, const QString& startFolder) = 0;
    // Returns the typed text, or nothing when cancelled.
    virtual std::optional<QString> inputText(const QString& prompt, const QString& title,
                                             const QString& defaultText) = 0;
};

} // namespace tamblor::platform
