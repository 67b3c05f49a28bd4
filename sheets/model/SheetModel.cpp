/*
 * Holds one sheet: its name, the pictures on it and their shape ids, the column widths and row
 * heights, and the cell values. Sizes are kept in one size track for columns and one for rows, and
 * every size is rounded to whole pixels. Edits that saving must rewrite are recorded in m_edits.
 * Only the change* methods and addHyperlink record sizes and links there; the plain setters record
 * none. Every change goes through changed(), which forwards to the workbook while the sheet is
 * attached. Pictures point back to the sheet by a raw pointer, which the destructor clears.
 */
#include "sheets/model/SheetModel.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/model/Units.h"
#include "sheets/model/WorkbookModel.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tamblor::sheets {

namespace {

const QString kForbiddenNameCharacters = QStringLiteral(":\\/?*[]");
constexpr int kMaxSheetNameLength = 31;

} // namespace

// Throws when the name is not one a sheet may carry, regardless of the other sheets.
void checkSheetNameForm(const QString& name) {
    // The checks run in order: empty, longer than 31 UTF-16 units, a forbidden character, and then
    // an apostrophe at either end. The first failure throws.
    if (name.isEmpty())
        throw ModelError(QStringLiteral("A sheet name cannot be empty."));
    if (name.size() > kMaxSheetNameLength)
        throw ModelError(
            QStringLiteral("The sheet name \"%1\" is longer than 31 characters.").arg(name));
    for (QChar c : name) {
        if (kForbiddenNameCharacters.contains(c))
            throw ModelError(QStringLiteral("The sheet name \"%1\" contains \"%2\"; a sheet name "
                                            "cannot contain any of : \\ / ? * [ ]")
                                 .arg(name, QString(c)));
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        throw ModelError(
            QStringLiteral("The sheet name \"%1\" begins or ends with an apostrophe, which a sheet "
                           "name cannot do.")
                .arg(name));
}

// Both size tracks cover the whole sheet, starting at the default sizes.
SheetModel::SheetModel(QString name, SheetOrigin origin)
    : m_name(std::move(name)), m_origin(std::move(origin)),
      m_columns(units::kMaxColumns, units::kDefaultColumnWidth),
      m_rows(units::kMaxRows, units::kDefaultRowHeight), m_cells(std::make_shared<StringTable>()) {}

// Detaching lets pictures that outlive the sheet throw on edit instead of reaching a destroyed
// sheet.
SheetModel::~SheetModel() {
    for (auto& picture : m_pictures)
        picture->m_sheet = nullptr;
}

void SheetModel::setName(const QString& name) {
    requireAttached();
    checkSheetNameForm(name);
    // Finding itself is allowed, so only another sheet's name conflicts. Uniqueness is checked
    // before the early return for an unchanged name.
    auto other = m_workbook->findSheet(name);
    if (other && other.get() != this)
        throw ModelError(QStringLiteral("The sheet name \"%1\" is already taken by another sheet. "
                                        "Try a different one.")
                             .arg(name));
    if (name == m_name)
        return;
    m_name = name;
    m_workbook->namesChanged();
    changed();
}

std::shared_ptr<PictureModel> SheetModel::insertPicture(const QString& path) {
    requireAttached();
    SheetsApplication* application = m_workbook->application();
    if (!application)
        throw ModelError(QStringLiteral("The picture cannot be inserted: the workbook is closed."));
    // The file is copied into the application's image spool. The description is the file name
    // without its folder: "/tmp/a.png" gives "a.png".
    auto image = application->images().capture(path);
    return insertPicture(std::move(image), QFileInfo(path).fileName());
}

std::shared_ptr<PictureModel> SheetModel::insertPicture(std::shared_ptr<const CapturedImage> image,
                                                        const QString& description) {
    requireAttached();
    // Sheets whose origin is not a worksheet, such as chart sheets, cannot take pictures.
    if (!m_origin.worksheet)
        throw ModelError(
            QStringLiteral(
                "The sheet \"%1\" is a chart sheet; pictures cannot be inserted into it.")
                .arg(m_name));
    if (!image)
        throw ModelError(QStringLiteral("The picture cannot be inserted: it has no image."));
    const ImageInfo& info = image->info();
    // Negated comparisons also reject NaN, because any comparison with NaN is false.
    if (!(info.widthPoints <= units::kMaxSheetWidth) ||
        !(info.heightPoints <= units::kMaxSheetHeight))
        throw ModelError(QStringLiteral("The picture \"%1\" cannot be inserted: at %2 x %3 points "
                                        "it is larger than any sheet can hold.")
                             .arg(description)
                             .arg(info.widthPoints, 0, 'g', 4)
                             .arg(info.heightPoints, 0, 'g', 4));
    // The picture is placed at the top-left corner of the active cell, at the image's own size in
    // points. It takes the next shape id, which is then advanced.
    auto picture = std::make_shared<PictureModel>(
        m_nextShapeId, description, std::move(image), columnLeft(m_activeCell.column),
        rowTop(m_activeCell.row), info.widthPoints, info.heightPoints);
    ++m_nextShapeId;
    picture->m_sheet = this;
    m_pictures.push_back(picture);
    changed();
    return picture;
}

std::shared_ptr<PictureModel> SheetModel::picture(int number) const {
    // Numbers are 1-based: a sheet with 3 pictures accepts 1 to 3, and 4 throws.
    if (number < 1 || number > pictureCount())
        throw ModelError(QStringLiteral("There is no picture number %1 on the sheet \"%2\"; it "
                                        "holds %3 picture(s).")
                             .arg(number)
                             .arg(m_name)
                             .arg(pictureCount()));
    return m_pictures[static_cast<size_t>(number - 1)];
}

void SheetModel::setActiveCell(CellAddress cell) {
    if (cell.row < 0 || cell.row >= units::kMaxRows || cell.column < 0 ||
        cell.column >= units::kMaxColumns)
        throw ModelError(QStringLiteral("The cell at row %1, column %2 is outside the sheet.")
                             .arg(cell.row + 1)
                             .arg(cell.column + 1));
    m_activeCell = cell;
    changed();
}

namespace {

// Allows 0 up to 1e6 points, then rounds to a whole number of pixels, so stored sizes are always
// pixel multiples.
double checkedSize(double points, const char* what) {
    if (!std::isfinite(points) || points < 0 || points > 1e6)
        throw ModelError(QStringLiteral("The %1 %2 is not a valid size in points.")
                             .arg(QLatin1String(what))
                             .arg(points));
    return std::round(points / units::kPointsPerPixel) * units::kPointsPerPixel;
}

} // namespace

void SheetModel::setDefaultColumnWidth(double points) {
    m_columns.setDefaultSize(checkedSize(points, "column width"));
    changed();
}

void SheetModel::setDefaultRowHeight(double points) {
    m_rows.setDefaultSize(checkedSize(points, "row height"));
    changed();
}

double SheetModel::columnWidth(int column) const {
    return m_columns.size(column);
}

double SheetModel::rowHeight(int row) const {
    return m_rows.size(row);
}

void SheetModel::setColumnWidth(int column, double points) {
    setColumnWidths(column, column, points);
}

void SheetModel::setRowHeight(int row, double points) {
    setRowHeights(row, row, points);
}

// The message names the first column when it is negative, otherwise the last one, shown 1-based: a
// first column of -1 reports "Column 0".
void SheetModel::setColumnWidths(int first, int last, double points) {
    if (first < 0 || last < first || last >= units::kMaxColumns)
        throw ModelError(
            QStringLiteral("Column %1 is outside the sheet.").arg((first < 0 ? first : last) + 1));
    m_columns.set(first, last, checkedSize(points, "column width"));
    changed();
}

void SheetModel::setRowHeights(int first, int last, double points) {
    if (first < 0 || last < first || last >= units::kMaxRows)
        throw ModelError(
            QStringLiteral("Row %1 is outside the sheet.").arg((first < 0 ? first : last) + 1));
    m_rows.set(first, last, checkedSize(points, "row height"));
    changed();
}

double SheetModel::columnLeft(int column) const {
    return m_columns.offsetOf(column);
}

double SheetModel::rowTop(int row) const {
    return m_rows.offsetOf(row);
}

SheetModel::GridPosition SheetModel::columnAt(double x) const {
    return m_columns.locate(x);
}

SheetModel::GridPosition SheetModel::rowAt(double y) const {
    return m_rows.locate(y);
}

void SheetModel::setCellValue(CellAddress cell, const CellInput& value) {
    requireAttached();
    if (cell.row < 0 || cell.row >= units::kMaxRows || cell.column < 0 ||
        cell.column >= units::kMaxColumns)
        throw ModelError(QStringLiteral("The cell at row %1, column %2 is outside the sheet.")
                             .arg(cell.row + 1)
                             .arg(cell.column + 1));
    // Numbers are stored as the shortest C-locale text, so cellValue can parse them back exactly:
    // 0.1 is stored as "0.1". Empty text and any other alternative clear the cell. Every call
    // records the cell for saving, even when it only clears it.
    if (const auto* number = std::get_if<double>(&value)) {
        if (!std::isfinite(*number))
            throw ModelError(QStringLiteral("A cell cannot hold %1.").arg(*number));
        m_cells.setNumber(cell.row, cell.column,
                          QLocale::c().toString(*number, 'g', QLocale::FloatingPointShortest));
    } else if (const auto* text = std::get_if<QString>(&value)) {
        if (text->isEmpty())
            m_cells.clear(cell.row, cell.column);
        else
            m_cells.setText(cell.row, cell.column, *text);
    } else {
        m_cells.clear(cell.row, cell.column);
    }
    m_edits.cells.insert({cell.row, cell.column});
    changed();
}

CellInput SheetModel::cellValue(CellAddress cell) const {
    // A cell that was never set gives a default-constructed CellInput. Numbers are read back from
    // their display text using the C locale.
    const Cell* found = m_cells.find(cell.row, cell.column);
    if (!found)
        return {};
    QString shown = m_cells.displayText(*found);
    if (found->kind == CellKind::Number)
        return QLocale::c().toDouble(shown);
    return shown;
}

// Unlike setRowHeight, this requires attachment and records the row for saving. A size that fails
// validation throws before the row is recorded.
void SheetModel::changeRowHeight(int row, double points) {
    requireAttached();
    setRowHeight(row, points);
    m_edits.rowHeights.insert(row);
}

void SheetModel::changeColumnWidth(int column, double points) {
    requireAttached();
    setColumnWidth(column, points);
    m_edits.columnWidths.insert(column);
}

// An address made only of spaces is refused. Empty text shows the address in the cell. An earlier
// link on the same cell is replaced, so each cell keeps at most one link in m_edits.
void SheetModel::addHyperlink(CellAddress cell, const QString& address, const QString& text) {
    requireAttached();
    if (address.trimmed().isEmpty())
        throw ModelError(QStringLiteral("A hyperlink needs an address."));
    setCellValue(cell, text.isEmpty() ? address : text);
    std::erase_if(m_edits.hyperlinks, [cell](const SheetHyperlink& link) {
        return link.row == cell.row && link.column == cell.column;
    });
    m_edits.hyperlinks.push_back({cell.row, cell.column, address});
}

// Used for pictures read from a package. It does not call changed(), so loading does not mark the
// workbook as modified.
void SheetModel::addExistingPicture(std::shared_ptr<PictureModel> picture) {
    picture->m_sheet = this;
    reserveShapeId(picture->shapeId());
    m_pictures.push_back(std::move(picture));
}

void SheetModel::reserveShapeId(int usedId) {
    // Only raises the next id: with a next id of 2 and a used id of 7, the next id becomes 8, and
    // a lower used id leaves it unchanged.
    m_nextShapeId = std::max(m_nextShapeId, usedId + 1);
}

void SheetModel::requireAttached() const {
    if (!m_workbook)
        throw ModelError(
            QStringLiteral("The sheet \"%1\" no longer exists: it was deleted.").arg(m_name));
}

void SheetModel::changed() {
    if (m_workbook)
        m_workbook->changed();
}

} // namespace tamblor::sheets
