#pragma once

#include "engine/ApplicationTexts.h"

#include <QString>
#include <memory>
#include <variant>
#include <vector>

// The program's whole interface to a spreadsheet application: exactly the members the program
// uses, nothing more. Positions and sizes are points. Every failure throws AutomationError with
// the application's description. Objects are references into one application instance; they stay
// valid as long as the caller holds them and the instance runs.
namespace tamblor::engine {

// How a picture follows the cells under it, numbered as the object model numbers them.
enum class Placement { MoveAndSize = 1, Move = 2, FreeFloating = 3 };

// The axis of a picture's flip, numbered as the object model numbers it.
enum class FlipAxis { Horizontal = 0, Vertical = 1 };

// Position and size are those of the picture as shown: turned by a quarter, its width is its
// frame's height. A turn keeps the top-left corner of what is shown in place.
class Picture {
public:
    virtual ~Picture() = default;
    virtual double top() = 0;
    virtual double left() = 0;
    virtual double width() = 0;
    virtual double height() = 0;
    virtual void select() = 0;
    // Negative positions become 0.
    virtual void setTop(double points) = 0;
    virtual void setLeft(double points) = 0;
    virtual Placement placement() = 0;
    virtual void setPlacement(Placement placement) = 0;
    // With the aspect ratio locked (as inserted pictures are), the other side follows.
    virtual void setWidth(double points) = 0;
    virtual void setHeight(double points) = 0;
    // Clockwise degrees, 0 up to 360.
    virtual double rotation() = 0;
    virtual void setRotation(double degrees) = 0;
    // Mirrors the picture within its frame: left to right, or top to bottom. Flipping twice
    // undoes it.
    virtual void flip(FlipAxis axis) = 0;
    virtual bool horizontalFlip() = 0;
    virtual bool verticalFlip() = 0;
    virtual bool lockAspectRatio() = 0;
    virtual void setLockAspectRatio(bool on) = 0;
};

// A cell's value: nothing, a number or a text (a boolean reads as "TRUE" / "FALSE").
using CellValue = std::variant<std::monostate, double, QString>;

// One cell of a sheet ("Range("B3")", "Cells(3, 2)").
class Range {
public:
    virtual ~Range() = default;
    virtual CellValue value() = 0;
    // Nothing empties the cell; a formula there is replaced.
    virtual void setValue(const CellValue& value) = 0;
    // The cell's top-left corner from the sheet's and its size.
    virtual double top() = 0;
    virtual double left() = 0;
    virtual double width() = 0;
    virtual double height() = 0;
    // The cell's row height and column width; setting them changes the whole row / column.
    virtual double rowHeight() = 0;
    virtual void setRowHeight(double points) = 0;
    virtual double columnWidth() = 0;
    virtual void setColumnWidth(double points) = 0;
    // The values of the range's cells row by row: a block's Value, read in one call where the
    // application can. A one-cell range's is its value.
    virtual std::vector<CellValue> values() { return {value()}; }
};

class Hyperlinks {
public:
    virtual ~Hyperlinks() = default;
    // A link on the anchor cell to the address (a URL or a file); the cell shows the text.
    virtual void add(Range& anchor, const QString& address, const QString& text) = 0;
};

class Pictures {
public:
    virtual ~Pictures() = default;
    // Inserts the picture at the active cell's top-left corner at its natural size.
    virtual std::shared_ptr<Picture> insert(const QString& path) = 0;
    virtual int count() = 0;
    // 1-based; a number outside 1..count() throws.
    virtual std::shared_ptr<Picture> item(int index) = 0;
};

// The block of a sheet from its first to its last cell that holds a value ("UsedRange"); an
// empty sheet's is the cell A1. It follows the sheet: each call reads the sheet as it is then.
class UsedRange {
public:
    virtual ~UsedRange() = default;
    // Its first row, 1-based ("Row").
    virtual int row() = 0;
    // How many rows it spans ("Rows.Count").
    virtual int rowCount() = 0;
};

class Sheet {
public:
    virtual ~Sheet() = default;
    virtual QString name() = 0;
    // A name the application refuses (empty, too long, forbidden characters, used) throws.
    virtual void setName(const QString& name) = 0;
    virtual std::shared_ptr<Pictures> pictures() = 0;
    // Removes the sheet from its workbook, without a question while alerts are off.
    virtual void remove() = 0;
    virtual std::shared_ptr<UsedRange> usedRange() = 0;
    // One cell by its reference ("B3"), or a block of cells ("A2:A9") to read its values; a
    // reference that is no cell or block of the grid throws.
    virtual std::shared_ptr<Range> range(const QString& reference) = 0;
    // One cell by its 1-based row and column.
    virtual std::shared_ptr<Range> cells(int row, int column) = 0;
    virtual std::shared_ptr<Hyperlinks> hyperlinks() = 0;
};

class Sheets {
public:
    virtual ~Sheets() = default;
    // A new sheet before the active one, which becomes the active sheet.
    virtual std::shared_ptr<Sheet> add() = 0;
    virtual int count() = 0;
    // 1-based, in workbook order.
    virtual std::shared_ptr<Sheet> item(int index) = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual std::shared_ptr<Sheet> activeSheet() = 0;
    virtual std::shared_ptr<Sheets> sheets() = 0;
    // Writes the workbook to the file (its format from the file's extension); a failure leaves
    // an existing file as it was. Used by the command line, which saves what the run made.
    virtual void saveAs(const QString& path) = 0;
    // Makes it the active workbook and, while the application is visible, brings its window to
    // the front with the keyboard focus, restored if minimised ("Activate").
    virtual void activate() = 0;
};

class Workbooks {
public:
    virtual ~Workbooks() = default;
    // A new workbook with one sheet "Sheet1"; it becomes the active workbook.
    virtual std::shared_ptr<Workbook> add() = 0;
    // Opens the file as the active workbook; throws when it cannot.
    virtual std::shared_ptr<Workbook> open(const QString& path) = 0;
};

// The application's selection: the last selected picture. Moving a selection that is not a
// picture throws.
class Selection {
public:
    virtual ~Selection() = default;
    virtual void setTop(double points) = 0;
    virtual void setLeft(double points) = 0;
};

class SpreadsheetApplication {
public:
    virtual ~SpreadsheetApplication() = default;
    // The default property: the application's name.
    virtual QString name() = 0;
    virtual void setDisplayAlerts(bool on) = 0;
    // Visible instances stay running for the user after the program lets go of them.
    virtual void setVisible(bool on) = 0;
    virtual std::shared_ptr<Workbooks> workbooks() = 0;
    virtual std::shared_ptr<Workbook> activeWorkbook() = 0;
    // The active sheet of the active workbook.
    virtual std::shared_ptr<Sheet> activeSheet() = 0;
    // The sheets of the active workbook.
    virtual std::shared_ptr<Sheets> sheets() = 0;
    virtual std::shared_ptr<Selection> selection() = 0;

    // Until the next settle(), calls whose answer the caller does not read (setters, select,
    // objects asked for) may return before the application has carried them out. The first of
    // them that fails throws from the next call that reads an answer, or from settle(); the
    // calls made after it are then not carried out. By default every call is carried out at once.
    virtual void deferCalls() {}
    // Waits until every call made so far is carried out and ends deferring; throws the first
    // failure among them.
    virtual void settle() {}
};

// Resolves the class name "Excel.Application" to one implementation.
class ApplicationProvider {
public:
    virtual ~ApplicationProvider() = default;
    // A new, separate, invisible instance; throws when none can be created.
    virtual std::shared_ptr<SpreadsheetApplication> create() = 0;
    // An instance that is already running; throws when there is none.
    virtual std::shared_ptr<SpreadsheetApplication> attach() = 0;
    // The name that a genuine instance of this implementation gives as its default property;
    // empty when unknown, so that no running instance is taken for a genuine one.
    virtual QString applicationName() const { return QString(); }
    // Which application the texts shown to users name.
    virtual SpreadsheetProduct product() const { return SpreadsheetProduct::TamblorSheets; }
};

} // namespace tamblor::engine
