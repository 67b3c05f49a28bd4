#pragma once

#include "sheets/model/PictureModel.h"

#include <QRectF>
#include <QTransform>

namespace tamblor::sheets::window {

// How a picture's image is drawn into the box it is shown in: into `frame` (the unturned frame,
// centred on the origin) under `transform`, which mirrors it, turns it clockwise and moves it to
// the box's centre, as readers of a drawing show a turned and flipped frame.
struct FrameDrawing {
    QRectF frame;
    QTransform transform;
};

FrameDrawing frameDrawing(const QRectF& shown, const PictureFrame& frame);

} // namespace tamblor::sheets::window
