/*
 * Applies each edit a caller makes to one picture on a sheet. Every setter first calls
 * requireAttached, then validates the value, updates the picture's position, size, placement or
 * frame, and finally calls changed(). changed() marks the picture as moved and tells its sheet,
 * which tells the workbook. The constructor works out the placement once from the anchor the
 * package gave. select looks up the sheet's own shared pointer to this picture and hands that to
 * the application.
 */
#include "sheets/model/PictureModel.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetModel.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/model/WorkbookModel.h"

#include <algorithm>
#include <cmath>

namespace tamblor::sheets {

PictureModel::PictureModel(int shapeId, QString description,
                           std::shared_ptr<const CapturedImage> image, double left, double top,
                           double width, double height, PictureOrigin origin, PictureFrame frame)
    : m_shapeId(shapeId), m_description(std::move(description)), m_image(std::move(image)),
      m_left(left), m_top(top), m_width(width), m_height(height), m_origin(std::move(origin)),
      m_frame(frame) {
    // Absolute anchors, or any anchor marked "absolute", float freely; two-cell anchors size with
    // their cells unless marked "oneCell". Everything else keeps the default Move, including new
    // pictures, whose anchor kind is empty.
    const QString& kind = m_origin.anchorKind;
    if (kind == QLatin1String("absoluteAnchor") || m_origin.editAs == QLatin1String("absolute"))
        m_placement = PicturePlacement::FreeFloating;
    else if (kind == QLatin1String("twoCellAnchor") && m_origin.editAs != QLatin1String("oneCell"))
        m_placement = PicturePlacement::MoveAndSize;
}

bool PictureFrame::swapsSides() const {
    // Works on the normalised angle kept by setRotation: 90 and 270 swap the sides, while 0, 44.9
    // and 180 do not.
    return (rotation >= 45.0 && rotation < 135.0) || (rotation >= 225.0 && rotation < 315.0);
}

namespace {
// Positions stay on the sheet: negative ones go to its edge, and what no sheet can hold (not a
// number, infinite, beyond the last cell) is refused.
double checkedPosition(double points) {
    // Not a number and infinity both fail isfinite. Values above this limit are refused, while
    // negative ones are clamped: -5 becomes 0.
    constexpr double kFarthest = 1.0e9;
    if (!std::isfinite(points) || points > kFarthest)
        throw ModelError(QStringLiteral("A picture cannot be placed at %1 points.").arg(points));
    return std::max(0.0, points);
}

// Unlike a position, a negative size is refused rather than clamped. Zero is allowed.
double checkedSize(double points) {
    constexpr double kLargest = 1.0e9;
    if (!std::isfinite(points) || points < 0.0 || points > kLargest)
        throw ModelError(QStringLiteral("A picture cannot be %1 points large.").arg(points));
    return points;
}
} // namespace

QString PictureModel::name() const {
    // Built from the shape id alone: id 2 gives "Picture 1".
    return QStringLiteral("Picture %1").arg(m_shapeId - 1);
}

void PictureModel::setLeft(double points) {
    requireAttached();
    m_left = checkedPosition(points);
    m_moved = true;
    m_sheet->changed();
}

void PictureModel::setTop(double points) {
    requireAttached();
    m_top = checkedPosition(points);
    m_moved = true;
    m_sheet->changed();
}

void PictureModel::setPlacement(PicturePlacement placement) {
    requireAttached();
    // An enum class can hold any integer cast into it, so values outside the three placements are
    // refused here. Setting the current placement returns without marking a change.
    if (placement != PicturePlacement::MoveAndSize && placement != PicturePlacement::Move &&
        placement != PicturePlacement::FreeFloating)
        throw ModelError(QStringLiteral("%1 is not a placement of a picture.").arg(int(placement)));
    if (placement == m_placement)
        return;
    m_placement = placement;
    changed();
}

void PictureModel::setWidth(double points) {
    requireAttached();
    const double width = checkedSize(points);
    // The guard on a zero width avoids dividing by zero. The scaled side is checked before
    // anything is assigned, so a throw leaves both sides as they were. Example: 200 x 100, width
    // set to 300, gives a height of 150.
    if (m_frame.lockAspectRatio && m_width > 0.0)
        m_height = checkedSize(m_height * width / m_width);
    m_width = width;
    changed();
}

void PictureModel::setHeight(double points) {
    requireAttached();
    const double height = checkedSize(points);
    if (m_frame.lockAspectRatio && m_height > 0.0)
        m_width = checkedSize(m_width * height / m_height);
    m_height = height;
    changed();
}

void PictureModel::setRotation(double degrees) {
    requireAttached();
    if (!std::isfinite(degrees))
        throw ModelError(QStringLiteral("A picture cannot be turned by %1 degrees.").arg(degrees));
    // Whether the sides were swapped is read before the angle changes. Crossing a quarter boundary
    // then swaps the shown width and height. Going from 0 to 90 turns 200 x 100 into 100 x 200,
    // while going from 90 to 270 swaps nothing.
    const bool swapped = m_frame.swapsSides();
    // fmod keeps the sign of its input, so -90 gives -90, and adding 360 brings it to 270.
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0.0)
        turned += 360.0;
    m_frame.rotation = turned;
    if (m_frame.swapsSides() != swapped)
        std::swap(m_width, m_height);
    changed();
}

void PictureModel::flip(bool horizontal) {
    requireAttached();
    // A reference to the chosen flag lets one toggle serve both directions.
    bool& flipped = horizontal ? m_frame.flipHorizontal : m_frame.flipVertical;
    flipped = !flipped;
    changed();
}

void PictureModel::setLockAspectRatio(bool on) {
    requireAttached();
    m_frame.lockAspectRatio = on;
    changed();
}

// Relies on the caller having run requireAttached, since m_sheet is used without a check.
void PictureModel::changed() {
    m_moved = true;
    m_sheet->changed();
}

void PictureModel::select() {
    requireAttached();
    SheetsApplication* application = m_sheet->workbook()->application();
    if (!application)
        throw ModelError(QStringLiteral("The picture cannot be selected: its workbook is closed."));
    // Passes the sheet's shared pointer, not this, so the application shares ownership. If no
    // entry matches, nothing is selected.
    for (const auto& picture : m_sheet->pictures()) {
        if (picture.get() == this) {
            application->select(picture);
            return;
        }
    }
}

void PictureModel::requireAttached() const {
    // m_sheet is cleared by the sheet's destructor. A sheet without a workbook also counts as
    // detached.
    if (!m_sheet || !m_sheet->workbook())
        throw ModelError(
            QStringLiteral("The picture \"%1\" no longer exists: its sheet was deleted.")
                .arg(name()));
}

} // namespace tamblor::sheets
