#include "engine/run/PictureSizing.h"

#include "engine/SpreadsheetApplication.h"
#include "pictureoptions/ExifOrientation.h"

namespace tamblor::engine {

using pictureoptions::PreparedSize;

PreparedSize prepareInsertedPicture(Picture& picture, const QString& path,
                                    const pictureoptions::PictureOptions& options) {
    const int orientation = options.upright ? pictureoptions::exifOrientationOfFile(path) : 1;
    if (options.size.mode == pictureoptions::SizeMode::Natural)
        return pictureoptions::prepareSize(0.0, 0.0, orientation, options.size, options.upright);
    // The size as inserted is the natural one, as stored: not yet turned.
    // Read one after the other: as arguments, their round trips would go in either order.
    const double width = picture.width();
    const double height = picture.height();
    return pictureoptions::prepareSize(width, height, orientation, options.size, options.upright);
}

void applyPictureOptions(Picture& picture, const PreparedSize& prepared) {
    const pictureoptions::Turn& turn = prepared.turn;
    // Mirrored while still unturned, where a flip means the same in every object model; then
    // turned, which swaps the shown sides for a quarter; then sized as shown.
    if (turn.flipHorizontal)
        picture.flip(FlipAxis::Horizontal);
    if (turn.flipVertical)
        picture.flip(FlipAxis::Vertical);
    if (turn.degrees != 0)
        picture.setRotation(turn.degrees);
    if (prepared.resized) {
        // Both sides, so that the size is exact whatever the picture's ratio lock rounds.
        picture.setWidth(prepared.width);
        picture.setHeight(prepared.height);
    }
}

void sizeInsertedPicture(Picture& picture, const QString& path,
                         const pictureoptions::PictureOptions& options) {
    applyPictureOptions(picture, prepareInsertedPicture(picture, path, options));
}

} // namespace tamblor::engine
