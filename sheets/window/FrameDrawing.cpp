#include "sheets/window/FrameDrawing.h"

namespace tamblor::sheets::window {

FrameDrawing frameDrawing(const QRectF& shown, const PictureFrame& frame) {
    QSizeF size = shown.size();
    if (frame.swapsSides())
        size.transpose();
    FrameDrawing drawing;
    drawing.frame = QRectF(QPointF(-size.width() / 2.0, -size.height() / 2.0), size);
    // Qt applies the last transform named first: the mirror, then the turn, then the move.
    drawing.transform.translate(shown.center().x(), shown.center().y());
    drawing.transform.rotate(frame.rotation);
    drawing.transform.scale(frame.flipHorizontal ? -1.0 : 1.0, frame.flipVertical ? -1.0 : 1.0);
    return drawing;
}

} // namespace tamblor::sheets::window
