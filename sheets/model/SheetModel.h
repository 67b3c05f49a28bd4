#pragma once

#include "sheets/model/AxisSizes.h"
#include "sheets/model/CellStore.h"
#include "sheets/model/PictureModel.h"
#include "sheets/model/SheetEdits.h"

#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace tamblor::sheets {

class WorkbookModel;

// Throws ModelError when a sheet may not carry the name whatever the other sheets are called:
// empty, longer than 31 characters, holding one of : \ / ? * [ ], or beginning or ending with an
// apostrophe.
void checkSheetNameForm(const QString& name);

// A cell by 0-based row and column ("A1" is row 0, column 0).
struct CellAddress {
    int row = 0;
    int column = 0;
    bool operator==(const CellAddress&) const = default;
};

// A cell's value as a user or a program sets it: nothing, a number or a text.
using CellInput = std::variant<std::monostate, double, QString>;

// Where a sheet came from when its workbook was opened from a package.
struct SheetOrigin {
    // The sheet's part, e.g. "xl/worksheets/sheet1.xml"; empty for a new sheet.
    QString partName;
    // The part name of its existing drawing, empty when it had none.
    QString drawingPart;
    // Its id in the workbook part's relationships (r:id) and its sheetId.
    QString relationshipId;
    int sheetId = 0;
    // A chartsheet or dialog sheet: it takes no pictures through the model.
    bool worksheet = true;
};

// One sheet of a workbook: its name, its pictures in insertion order, its cell values, its
// column widths and row heights (points) and its active cell. Pictures are numbered from 1 in
// insertion order.
class SheetModel {
public:
    explicit SheetModel(QString name, SheetOrigin origin = {});
    // A sheet with its own string table until it joins a workbook.
    ~SheetModel();
    SheetModel(const SheetModel&) = delete;
    SheetModel& operator=(const SheetModel&) = delete;

    const QString& name() const { return m_name; }
    // Throws ModelError when the name is empty, longer than 31 characters, holds one of
    // : \ / ? * [ ], begins or ends with an apostrophe, or is another sheet's name regardless of
    // case. Renaming a sheet to its own name (any case) is allowed.
    void setName(const QString& name);

    // Inserts the picture file at the active cell's top-left corner at its natural size as the
    // newest picture, captured through the application's image store. Throws ModelError when
    // the file is not a picture of a supported format or the sheet is a chart sheet (nothing
    // changes then).
    std::shared_ptr<PictureModel> insertPicture(const QString& path);
    // The same for an already captured image, with the description given.
    std::shared_ptr<PictureModel> insertPicture(std::shared_ptr<const CapturedImage> image,
                                                const QString& description);
    int pictureCount() const { return static_cast<int>(m_pictures.size()); }
    // 1-based; throws ModelError for a number outside 1..pictureCount().
    std::shared_ptr<PictureModel> picture(int number) const;
    const std::vector<std::shared_ptr<PictureModel>>& pictures() const { return m_pictures; }

    CellAddress activeCell() const { return m_activeCell; }
    // Throws ModelError outside the sheet's grid.
    void setActiveCell(CellAddress cell);

    // Column widths and row heights in points, rounded to whole pixels as the grid is drawn in
    // pixels; columns and rows not set have the defaults.
    double defaultColumnWidth() const { return m_columns.defaultSize(); }
    double defaultRowHeight() const { return m_rows.defaultSize(); }
    void setDefaultColumnWidth(double points);
    void setDefaultRowHeight(double points);
    double columnWidth(int column) const;
    double rowHeight(int row) const;
    void setColumnWidth(int column, double points);
    void setRowHeight(int row, double points);
    // first..last (0-based, both included) at once; a range is kept as one entry.
    void setColumnWidths(int first, int last, double points);
    void setRowHeights(int first, int last, double points);
    const AxisSizes& columnWidths() const { return m_columns; }
    const AxisSizes& rowHeights() const { return m_rows; }
    // Distance from the sheet's left (top) edge to the column's left (row's top) edge.
    double columnLeft(int column) const;
    double rowTop(int row) const;
    // The cell that holds a point, with the point's offset inside that cell (points).
    using GridPosition = AxisSizes::Position;
    GridPosition columnAt(double x) const;
    GridPosition rowAt(double y) const;

    // The cells' values. Changing them through the store does not mark the workbook changed:
    // it is how the package reader fills an opened sheet.
    const CellStore& cells() const { return m_cells; }
    CellStore& cells() { return m_cells; }

    // Changes made after the sheet was read, noted for saving. A number is kept as its shortest
    // text that reads back as the same number; nothing empties the cell.
    void setCellValue(CellAddress cell, const CellInput& value);
    // The value as a program reads it: a number, a text (a boolean or error as shown), nothing.
    CellInput cellValue(CellAddress cell) const;
    void changeRowHeight(int row, double points);
    void changeColumnWidth(int column, double points);
    // The cell shows the text and links to the address; an earlier link on the cell is replaced.
    void addHyperlink(CellAddress cell, const QString& address, const QString& text);
    const SheetEdits& edits() const { return m_edits; }

    // The workbook that holds the sheet, null once the sheet is deleted.
    WorkbookModel* workbook() const { return m_workbook; }
    const SheetOrigin& origin() const { return m_origin; }
    void setOrigin(SheetOrigin origin) { m_origin = std::move(origin); }
    // For the package reader: a picture that the package already holds, after the others.
    void addExistingPicture(std::shared_ptr<PictureModel> picture);
    void reserveShapeId(int usedId);

private:
    friend class WorkbookModel;
    friend class PictureModel;
    void requireAttached() const;
    void changed();

    WorkbookModel* m_workbook = nullptr;
    QString m_name;
    SheetOrigin m_origin;
    std::vector<std::shared_ptr<PictureModel>> m_pictures;
    CellAddress m_activeCell;
    AxisSizes m_columns;
    AxisSizes m_rows;
    CellStore m_cells;
    SheetEdits m_edits;
    // The id that the next inserted picture gets (one more than any id in its drawing).
    int m_nextShapeId = 2;
};

} // namespace tamblor::sheets
