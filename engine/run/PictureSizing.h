#pragma once

#include "pictureoptions/PictureOptions.h"
#include "pictureoptions/PreparedSize.h"

#include <QString>

namespace tamblor::engine {

class Picture;

// How the picture inserted from `path` is to be shown under the options: upright by its file's
// EXIF orientation (when the options ask for it), at the size they ask for. Reads nothing from
// the application when the size is the natural one; then `width` and `height` are not known
// (0) and `resized` is false.
pictureoptions::PreparedSize prepareInsertedPicture(Picture& picture, const QString& path,
                                                    const pictureoptions::PictureOptions& options);

// Turns, flips and sizes an inserted picture as prepared, keeping the top-left corner of what
// is shown. Calls the application only for what differs from the picture as inserted: a picture
// shown as stored at its natural size is left alone.
void applyPictureOptions(Picture& picture, const pictureoptions::PreparedSize& prepared);

// Both: what the run does with each picture it inserted.
void sizeInsertedPicture(Picture& picture, const QString& path,
                         const pictureoptions::PictureOptions& options);

} // namespace tamblor::engine
