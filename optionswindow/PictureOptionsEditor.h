#pragma once

#include "pictureoptions/PictureOptions.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace tamblor::platform {
class MessageBoxService;
class SettingsStore;
} // namespace tamblor::platform

namespace tamblor::optionswindow {

// The picture options as the options window edits them: every change the user makes is stored
// at once (only the keys whose text changed), and a text that is not a valid value changes
// nothing. A store that refuses a write is reported once; the next change retries what is
// still unsaved.
class PictureOptionsEditor {
public:
    PictureOptionsEditor(platform::SettingsStore& settings, platform::MessageBoxService& boxes,
                         const QLocale& locale = QLocale());

    const pictureoptions::PictureOptions& options() const { return m_options; }

    // Applies a change and stores it; false when the store refused.
    bool change(const std::function<void(pictureoptions::PictureOptions&)>& edit);
    // Shows lengths in another unit: every length is converted, so it keeps its size.
    bool setDisplayUnit(pictureoptions::LengthUnit unit);

    // The validated texts. Each returns the reason when the text is refused (nothing stored),
    // nothing when it was taken.
    std::optional<QString> setStartCell(const QString& text);
    std::optional<QString> setNameColumn(const QString& text);
    std::optional<QString> setPictureColumn(const QString& text);

private:
    bool store();
    std::optional<QString> setColumn(const QString& text,
                                     QString pictureoptions::MatchOptions::*field,
                                     const QString& other);

    platform::SettingsStore& m_settings;
    platform::MessageBoxService& m_boxes;
    pictureoptions::PictureOptions m_options;
    // What the store holds: a refused write leaves it behind m_options.
    pictureoptions::PictureOptions m_stored;
    bool m_failureShown = false;
};

} // namespace tamblor::optionswindow
