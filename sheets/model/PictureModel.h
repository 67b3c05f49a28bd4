#pragma once

#include "sheets/model/CapturedImage.h"

#include <QString>
#include <memory>

namespace tamblor::sheets {

class SheetModel;

// How a picture follows the cells under it, numbered as the object model numbers them.
enum class PicturePlacement { MoveAndSize = 1, Move = 2, FreeFloating = 3 };

// Where a picture came from when its workbook was opened from a package: its anchor in the
// sheet's drawing part. New pictures have none.
struct PictureOrigin {
    // The anchor's index among the drawing part's anchors, -1 for a new picture.
    int anchorIndex = -1;
    // The anchor's kind as the package wrote it: "twoCellAnchor", "oneCellAnchor",
    // "absoluteAnchor".
    QString anchorKind;
    // The name the package gave it.
    QString name;
    // How a two-cell anchor follows its cells ("twoCell" when not stated).
    QString editAs;
};

// How a picture's frame is turned and mirrored, and whether its sides keep their ratio.
struct PictureFrame {
    double rotation = 0.0; // clockwise degrees, 0 <= rotation < 360
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool lockAspectRatio = true;

    // A frame turned by about a quarter shows its width as its height (as a drawing's anchor
    // holds the turned box from 45 up to 135 degrees, and from 225 up to 315).
    bool swapsSides() const;

    friend bool operator==(const PictureFrame&, const PictureFrame&) = default;
};

// One picture on a sheet. Position (top-left corner) and size are points from the sheet's
// top-left corner, of the picture as shown: turned a quarter, its width is the frame's height.
// A picture stays usable after its sheet was deleted; it is then detached and
// every change throws ModelError.
class PictureModel {
public:
    PictureModel(int shapeId, QString description, std::shared_ptr<const CapturedImage> image,
                 double left, double top, double width, double height, PictureOrigin origin = {},
                 PictureFrame frame = {});

    // The drawing's object id (1 is the drawing itself) and the name: "Picture N", N = id - 1, or
    // the name its package gave it.
    int shapeId() const { return m_shapeId; }
    QString name() const;
    // The original file name of an inserted picture (the package's description).
    const QString& description() const { return m_description; }
    // The picture's bytes; null for a picture of an opened package whose media could not be read.
    const std::shared_ptr<const CapturedImage>& image() const { return m_image; }

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // Negative positions are clamped to 0, as the sheet has no space before its first cell.
    void setLeft(double points);
    void setTop(double points);
    // New pictures move with their cells; an opened one as its anchor says.
    PicturePlacement placement() const { return m_placement; }
    void setPlacement(PicturePlacement placement);
    // Sizes as shown; the top-left corner stays. With the aspect ratio locked, the other side
    // follows in proportion. Negative or non-finite sizes, or ones no sheet can hold, throw.
    void setWidth(double points);
    void setHeight(double points);

    const PictureFrame& frame() const { return m_frame; }
    double rotation() const { return m_frame.rotation; }
    // Any angle, taken modulo 360. The frame turns so that the top-left corner of what is shown
    // stays in place: a quarter turn swaps the shown width and height.
    void setRotation(double degrees);
    // Mirrors the picture within its frame, left to right (horizontal) or top to bottom; a
    // second flip undoes the first.
    void flip(bool horizontal);
    void setLockAspectRatio(bool on);

    // Makes this picture the application's selection. Throws ModelError when it is detached or
    // its sheet is not the active sheet of the active workbook.
    void select();

    // The sheet that holds the picture, null once that sheet is deleted.
    SheetModel* sheet() const { return m_sheet; }
    const PictureOrigin& origin() const { return m_origin; }
    // Whether position, size or frame changed since it was read from its package.
    bool isMoved() const { return m_moved; }

private:
    friend class SheetModel;
    void requireAttached() const;
    void changed();

    SheetModel* m_sheet = nullptr;
    int m_shapeId;
    QString m_description;
    std::shared_ptr<const CapturedImage> m_image;
    double m_left, m_top, m_width, m_height;
    PictureOrigin m_origin;
    PicturePlacement m_placement = PicturePlacement::Move;
    PictureFrame m_frame;
    bool m_moved = false;
};

} // namespace tamblor::sheets
