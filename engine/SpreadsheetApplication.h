#pragma once

#include "engine/ApplicationTexts.h"

#include <QString>
#include <memory>

// The program's whole interface to a spreadsheet application: exactly the members the program
// uses, nothing more. Positions and sizes are points. Every failure throws AutomationError with
// the application's description. Objects are references into one application instance; they stay
// valid as long as the caller holds them and the instance runs.
namespace tamblor::engine {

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
    virtual void setTop(double points) = 0;
    virtual void setLeft(double points) = 0;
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

class Pictures {
public:
    virtual ~Pictures() = default;
    // Inserts the picture at the active cell's top-left corner at its natural size.
    virtual std::shared_ptr<Picture> insert(const QString& path) = 0;
    virtual int count() = 0;
    // 1-based; a number outside 1..count() throws.
    virtual std::shared_ptr<Picture> item(int index) = 0;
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
