#pragma once

#include "pictureoptions/PictureOptions.h"

#include <QList>
#include <QLocale>
#include <QPair>

namespace tamblor::platform {
class SettingsStore;
enum class SettingKey;
} // namespace tamblor::platform

namespace tamblor::pictureoptions {

// The picture options as the settings store keeps them. A value that does not read (edited by
// hand, from another version) gives that option's default, so a run always has options.
PictureOptions readPictureOptions(platform::SettingsStore& settings,
                                  const QLocale& locale = QLocale());
// Every option's key with the text the store keeps for it, in the order writePictureOptions
// writes them: comparing two lists tells which keys a change touches.
QList<QPair<platform::SettingKey, QString>> pictureOptionsValues(const PictureOptions& options);
// Writes every option as one change of the store; a refused write throws SettingsWriteError.
void writePictureOptions(platform::SettingsStore& settings, const PictureOptions& options);

} // namespace tamblor::pictureoptions
