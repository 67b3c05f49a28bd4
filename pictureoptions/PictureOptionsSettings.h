#pragma once

#include "pictureoptions/PictureOptions.h"

#include <QLocale>

namespace tamblor::platform {
class SettingsStore;
}

namespace tamblor::pictureoptions {

// The picture options as the settings store keeps them. A value that does not read (edited by
// hand, from another version) gives that option's default, so a run always has options.
PictureOptions readPictureOptions(platform::SettingsStore& settings,
                                  const QLocale& locale = QLocale());
// Writes every option as one change of the store; a refused write throws SettingsWriteError.
void writePictureOptions(platform::SettingsStore& settings, const PictureOptions& options);

} // namespace tamblor::pictureoptions
