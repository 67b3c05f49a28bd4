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
                           double width, double height, PictureOrigin origin)
    : m_shapeId(shapeId), m_description(std::move(description)), m_image(std::move(image)),
      m_left(left), m_top(top), m_width(width), m_height(height), m_origin(std::move(origin)) {
    const QString& kind = m_origin.anchorKind;
    if (kind == QLatin1String("absoluteAnchor") || m_origin.editAs == QLatin1String("absolute"))
        m_placement = PicturePlacement::FreeFloating;
    else if (kind == QLatin1String("twoCellAnchor") && m_origin.editAs != QLatin1String("oneCell"))
        m_placement = PicturePlacement::MoveAndSize;
}

namespace {
// Positions stay on the sheet: negative ones go to its edge, and what no sheet can hold (not a
// number, infinite, beyond the last cell) is refused.
double checkedPosition(double points) {
    constexpr double kFarthest = 1.0e9;
    if (!std::isfinite(points) || points > kFarthest)
        throw ModelError(QStringLiteral("A picture cannot be placed at %1 points.").arg(points));
    return std::max(0.0, points);
}
} // namespace

QString PictureModel::name() const {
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
    if (placement != PicturePlacement::MoveAndSize && placement != PicturePlacement::Move &&
        placement != PicturePlacement::FreeFloating)
        throw ModelError(QStringLiteral("%1 is not a placement of a picture.").arg(int(placement)));
    if (placement == m_placement)
        return;
    m_placement = placement;
    m_moved = true;
    m_sheet->changed();
}

void PictureModel::select() {
    requireAttached();
    SheetsApplication* application = m_sheet->workbook()->application();
    if (!application)
        throw ModelError(QStringLiteral("The picture cannot be selected: its workbook is closed."));
    for (const auto& picture : m_sheet->pictures()) {
        if (picture.get() == this) {
            application->select(picture);
            return;
        }
    }
}

void PictureModel::requireAttached() const {
    if (!m_sheet || !m_sheet->workbook())
        throw ModelError(
            QStringLiteral("The picture \"%1\" no longer exists: its sheet was deleted.")
                .arg(name()));
}

} // namespace tamblor::sheets
