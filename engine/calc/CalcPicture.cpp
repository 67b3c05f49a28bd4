/*
 * Wraps one drawing shape of a Calc sheet as a picture; most members do their UNO work inside
 * m_session->callOn for the picture's document. Position and size are read as the shown box in
 * hundredths of a millimetre and offered in points; the box setters read the frame, change the
 * shown box, write the frame back under the same turn and mark the document modified. A vertical
 * flip is stored as a left-to-right mirror plus a half turn, and a per-page set in the session's
 * sheet state records which shapes carry it, so rotation and flip queries can take the half turn
 * back out. The aspect-ratio lock and the saved cell cursor live in that sheet state too.
 */
#include "engine/calc/CalcPicture.h"

#include "engine/calc/CalcUnits.h"

#include <algorithm>
#include <cmath>

namespace tamblor::engine::calc {

namespace {

uno::Reference<beans::XPropertySet> propertiesOf(const uno::Reference<drawing::XShape>& shape) {
    return uno::Reference<beans::XPropertySet>(shape, uno::UNO_QUERY_THROW);
}

double hmm(double points) {
    // An inch is 72 points and 2540 hundredths of a millimetre, so 72 points give 2540.
    return points * 2540.0 / 72.0;
}

double points(double hmm) {
    return hmm * 72.0 / 2540.0;
}

int whole(double hmm) {
    // Calc takes sizes and positions as whole numbers; lround rounds halves away from zero.
    return int(std::lround(hmm));
}

} // namespace

CalcPicture::CalcPicture(std::shared_ptr<CalcSession> session,
                         std::shared_ptr<CalcDocument> document,
                         uno::Reference<container::XIndexAccess> page,
                         uno::Reference<drawing::XShape> shape,
                         uno::Reference<sheet::XSpreadsheet> sheet)
    : m_session(std::move(session)), m_document(std::move(document)), m_page(std::move(page)),
      m_shape(std::move(shape)), m_sheet(std::move(sheet)) {}

namespace {

// The last row and column index of a sheet of 1048576 rows and 16384 columns; the halving searches
// look no further.
constexpr sal_Int32 kLastRow = 1048575;
constexpr sal_Int32 kLastColumn = 16383;

awt::Point cellPosition(const uno::Reference<sheet::XSpreadsheet>& sheet, sal_Int32 column,
                        sal_Int32 row) {
    uno::Reference<beans::XPropertySet> cell(sheet->getCellByPosition(column, row),
                                             uno::UNO_QUERY_THROW);
    return cell->getPropertyValue("Position").get<awt::Point>();
}

// The last index in 0..last whose start is at or before `at`, by halving.
template <class Start> sal_Int32 lastStartingBefore(sal_Int32 last, sal_Int32 at, Start start) {
    sal_Int32 low = 0, high = last;
    while (low < high) {
        // The +1 rounds mid upward, so with high one above low mid is high and the loop always
        // ends. The search relies on starts rising with the index and returns 0 when even index 0
        // starts after at.
        const sal_Int32 mid = low + (high - low + 1) / 2;
        if (start(mid) <= at)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

Placement CalcPicture::placement() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<beans::XPropertySet> shape(m_shape, uno::UNO_QUERY_THROW);
        uno::Reference<table::XCell> cell(shape->getPropertyValue("Anchor"), uno::UNO_QUERY);
        // An anchor that is no cell, such as the sheet itself, means the shape floats.
        if (!cell.is())
            return Placement::FreeFloating;
        return shape->getPropertyValue("ResizeWithCell").get<bool>() ? Placement::MoveAndSize
                                                                     : Placement::Move;
    });
}

void CalcPicture::setPlacement(Placement placement) {
    m_session->callOn(*m_document, [&] {
        // Only setting the placement needs the sheet, to anchor to it or to one of its cells.
        if (!m_sheet.is())
            throw AutomationError(QStringLiteral("The picture's sheet is not known."));
        uno::Reference<beans::XPropertySet> shape(m_shape, uno::UNO_QUERY_THROW);
        // Position and size are saved before anchoring and written back after it.
        const awt::Point at = m_shape->getPosition();
        const awt::Size size = m_shape->getSize();
        if (placement == Placement::FreeFloating) {
            shape->setPropertyValue("Anchor", uno::Any(uno::Reference<uno::XInterface>(m_sheet)));
        } else {
            // The anchor cell is the one whose row and column start at or before the shape's
            // top-left corner, found by halving over the first column's and first row's cell
            // positions: about 20 position reads for the row and 14 for the column.
            const sal_Int32 row = lastStartingBefore(
                kLastRow, at.Y, [&](sal_Int32 r) { return cellPosition(m_sheet, 0, r).Y; });
            const sal_Int32 column = lastStartingBefore(
                kLastColumn, at.X, [&](sal_Int32 c) { return cellPosition(m_sheet, c, 0).X; });
            shape->setPropertyValue(
                "Anchor", uno::Any(uno::Reference<uno::XInterface>(
                              m_sheet->getCellByPosition(column, row), uno::UNO_QUERY_THROW)));
            shape->setPropertyValue("ResizeWithCell",
                                    uno::Any(placement == Placement::MoveAndSize));
        }
        // Anchoring moves the shape; it stays where it was.
        m_shape->setPosition(at);
        m_shape->setSize(size);
        m_document->modifiable->setModified(true);
    });
}

HmmFrame readFrame(const uno::Reference<drawing::XShape>& shape) {
    sal_Int32 angle = 0;
    // With >>= the angle stays 0 when the property holds no integer.
    propertiesOf(shape)->getPropertyValue("RotateAngle") >>= angle;
    const awt::Point at = shape->getPosition();
    const awt::Size size = shape->getSize();
    return {double(at.X), double(at.Y), double(size.Width), double(size.Height),
            clockwiseDegrees(angle)};
}

// Calc turns a shape about a point of its own when RotateAngle is set, so the size is set while
// the frame is unturned, and the reference corner last.
void writeFrame(const uno::Reference<drawing::XShape>& shape, const HmmFrame& frame) {
    const auto properties = propertiesOf(shape);
    properties->setPropertyValue("RotateAngle", uno::Any(sal_Int32(0)));
    shape->setSize(awt::Size(whole(frame.width), whole(frame.height)));
    // A zero turn is not written again: the frame is already unturned.
    if (const int angle = rotateAngle(frame.rotation); angle != 0)
        properties->setPropertyValue("RotateAngle", uno::Any(sal_Int32(angle)));
    shape->setPosition(awt::Point(whole(frame.x), whole(frame.y)));
}

HmmBox CalcPicture::shown() {
    return m_session->callOn(*m_document, [&] { return shownBox(readFrame(m_shape)); });
}

void CalcPicture::changeShown(const std::function<void(HmmBox&)>& change) {
    m_session->callOn(*m_document, [&] {
        const HmmFrame now = readFrame(m_shape);
        HmmBox box = shownBox(now);
        change(box);
        // frameFor keeps the current turn, so the change only moves or resizes the shown box and
        // Calc's reference corner follows it.
        writeFrame(m_shape, frameFor(box, now.rotation));
        m_document->modifiable->setModified(true);
    });
}

double CalcPicture::top() {
    return points(shown().top);
}

double CalcPicture::left() {
    return points(shown().left);
}

double CalcPicture::width() {
    return points(shown().width);
}

double CalcPicture::height() {
    return points(shown().height);
}

// The sheet has no space before its first cell: negative positions become 0.
void CalcPicture::setTop(double value) {
    changeShown([&](HmmBox& box) { box.top = hmm(std::max(0.0, value)); });
}

void CalcPicture::setLeft(double value) {
    changeShown([&](HmmBox& box) { box.left = hmm(std::max(0.0, value)); });
}

void CalcPicture::setWidth(double value) {
    // NaN, infinities and negative widths are refused before anything is read; zero is allowed.
    if (!std::isfinite(value) || value < 0.0)
        throw AutomationError(QStringLiteral("A picture cannot be %1 points wide.").arg(value));
    // Read before changeShown, in a session call of its own.
    const bool locked = lockAspectRatio();
    changeShown([&](HmmBox& box) {
        // With the lock on, the height scales by the same factor: 100 by 50 points set to 200 wide
        // becomes 200 by 100. A zero width gives no factor, so then only the width changes.
        if (locked && box.width > 0.0)
            box.height *= hmm(value) / box.width;
        box.width = hmm(value);
    });
}

void CalcPicture::setHeight(double value) {
    if (!std::isfinite(value) || value < 0.0)
        throw AutomationError(QStringLiteral("A picture cannot be %1 points high.").arg(value));
    const bool locked = lockAspectRatio();
    changeShown([&](HmmBox& box) {
        if (locked && box.height > 0.0)
            box.width *= hmm(value) / box.height;
        box.height = hmm(value);
    });
}

bool CalcPicture::flippedVertically() {
    // A shape counts as flipped top to bottom only while the page's flippedVertically set holds
    // it.
    return SheetState::holds(m_session->sheetState(m_page).flippedVertically, m_shape);
}

bool CalcPicture::mirrored() const {
    bool on = false;
    propertiesOf(m_shape)->getPropertyValue("IsMirrored") >>= on;
    return on;
}

// Calc's turn, less the half turn that stands for a flip top to bottom.
double CalcPicture::rotation() {
    return m_session->callOn(*m_document, [&] {
        // The round trip through rotateAngle brings the difference back into 0 up to 360: a
        // flipped shape that Calc turns by 30 degrees reports 210.
        return clockwiseDegrees(
            rotateAngle(readFrame(m_shape).rotation - (flippedVertically() ? 180.0 : 0.0)));
    });
}

// The top-left corner of what is shown stays; a quarter turn swaps the shown sides.
void CalcPicture::setRotation(double degrees) {
    if (!std::isfinite(degrees))
        throw AutomationError(
            QStringLiteral("A picture cannot be turned by %1 degrees.").arg(degrees));
    m_session->callOn(*m_document, [&] {
        const HmmFrame now = readFrame(m_shape);
        HmmBox box = shownBox(now);
        // The half turn of a vertical flip is added back and the total brought into 0 up to 360.
        const double turned =
            clockwiseDegrees(rotateAngle(degrees + (flippedVertically() ? 180.0 : 0.0)));
        // Swapping only when the quarter-turn class changes keeps the shown top-left corner: a 200
        // by 100 box turned from 0 to 90 becomes 100 by 200 at the same corner.
        if (swapsSides(turned) != swapsSides(now.rotation))
            std::swap(box.width, box.height);
        writeFrame(m_shape, frameFor(box, turned));
        m_document->modifiable->setModified(true);
    });
}

void CalcPicture::flip(FlipAxis axis) {
    m_session->callOn(*m_document, [&] {
        // The mirror is toggled for either axis; only a vertical flip adds the half turn and the
        // mark.
        propertiesOf(m_shape)->setPropertyValue("IsMirrored", uno::Any(!mirrored()));
        if (axis == FlipAxis::Vertical) {
            // Mirrored left to right and turned by half: mirrored top to bottom, in the same box.
            const HmmFrame now = readFrame(m_shape);
            writeFrame(m_shape, frameFor(shownBox(now),
                                         clockwiseDegrees(rotateAngle(now.rotation + 180.0))));
            auto& flipped = m_session->sheetState(m_page).flippedVertically;
            // Toggled, so a second vertical flip clears the mark again.
            SheetState::mark(flipped, m_shape, !SheetState::holds(flipped, m_shape));
        }
        m_document->modifiable->setModified(true);
    });
}

bool CalcPicture::horizontalFlip() {
    // A vertical flip also toggles IsMirrored, so the horizontal flip is the mirror with that
    // cancelled: mirrored and flipped vertically means not flipped horizontally.
    return m_session->callOn(*m_document, [&] { return mirrored() != flippedVertically(); });
}

bool CalcPicture::verticalFlip() {
    return m_session->callOn(*m_document, [&] { return flippedVertically(); });
}

bool CalcPicture::lockAspectRatio() {
    return m_session->callOn(*m_document, [&] {
        // Locked unless the page's unlocked set holds the shape, so a shape never marked counts as
        // locked.
        return !SheetState::holds(m_session->sheetState(m_page).unlocked, m_shape);
    });
}

void CalcPicture::setLockAspectRatio(bool on) {
    m_session->callOn(*m_document, [&] {
        SheetState::mark(m_session->sheetState(m_page).unlocked, m_shape, !on);
    });
}

void CalcPicture::select() {
    m_session->callOn(*m_document, [&] {
        // Selecting a picture hides the cell cursor from the selection; remember where it was,
        // since the next picture goes there.
        if (!m_session->selectedPicture().shape.is()) {
            if (auto cursor = m_document->cursorCell(m_document->view->getActiveSheet()))
                m_session->sheetState(m_page).cursorCell = cursor;
        }
        m_document->selector->select(uno::Any(m_shape));
        // The session records this shape and its document as the selected picture, which the check
        // above reads on the next select.
        m_session->setSelectedPicture({m_shape, m_document});
    });
}

} // namespace tamblor::engine::calc
