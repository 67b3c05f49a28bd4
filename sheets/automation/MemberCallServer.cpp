/*
 * Carries out member calls on a spreadsheet application's object model, turning a handle into an
 * object and a call into a model operation. invoke checks the handle, looks up the member, and
 * switches on the entry's kind to one handler per kind of object. Each handler tests (kind,
 * member) pairs in turn and ends in noSuchMember when none match. Every object handed out is kept
 * in m_entries, whose index is the handle id, while m_handles maps (kind, object address) back to
 * that id. The helpers at the top convert arguments and throw Fault on a mismatch, and a
 * ModelError from the model is rethrown as Fault.
 */
#include "sheets/automation/MemberCallServer.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/model/Units.h"
#include "sheets/protocol/ApplicationName.h"
#include "sheets/protocol/CellReference.h"
#include "sheets/protocol/Fault.h"

#include <cmath>

namespace tamblor::sheets::automation {

namespace {

// Each byte of the name becomes one character, so the message shows the member as the caller spelt
// it.
QString memberText(const std::string& name) {
    return QString::fromLatin1(name);
}

// Marked noreturn so handlers can end with it instead of returning a value after their last test.
[[noreturn]] void noSuchMember(const std::string& name) {
    throw Fault(
        QStringLiteral("The object does not support the member \"%1\".").arg(memberText(name)));
}

// Counts must match exactly; the message names both counts, e.g. "2 expected, 3 given".
void requireCount(const QList<Value>& arguments, int count) {
    if (arguments.size() != count)
        throw Fault(QStringLiteral("Wrong number of arguments: %1 expected, %2 given.")
                        .arg(count)
                        .arg(arguments.size()));
}

double toDouble(const Value& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    // An empty or unparsable string leaves ok false and falls through to the mismatch below.
    if (const auto* s = std::get_if<QString>(&v)) {
        bool ok = false;
        const double d = s->toDouble(&ok);
        if (ok)
            return d;
    }
    throw Fault(QStringLiteral("Type mismatch: a number was expected."));
}

// A whole number, as automation converts one: doubles round to the nearest.
int toInt(const Value& v) {
    const double d = toDouble(v);
    // The bound is checked before rounding, so 2147483647.4 passes and rounds to 2147483647, while
    // 2147483647.5 and -2147483648.0 are refused; NaN and infinities are refused too.
    if (!std::isfinite(d) || std::fabs(d) > 2147483647.0)
        throw Fault(QStringLiteral("Overflow: the number is out of range."));
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(d));
}

bool toBool(const Value& v) {
    if (const auto* b = std::get_if<bool>(&v))
        return *b;
    return toDouble(v) != 0.0;
}

// A double uses QString::number's default formatting, and a bool becomes "True" or "False". An
// empty value or a handle is a mismatch.
QString toText(const Value& v) {
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* i = std::get_if<qint32>(&v))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&v))
        return QString::number(*d);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    throw Fault(QStringLiteral("Type mismatch: a text was expected."));
}

CellInput toCellInput(const Value& v) {
    if (std::holds_alternative<std::monostate>(v))
        return {};
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return toDouble(v);
}

// Only numbers and text come back as themselves; any other kind of cell input reads as an empty
// value.
Value fromCellInput(const CellInput& input) {
    if (const auto* d = std::get_if<double>(&input))
        return *d;
    if (const auto* s = std::get_if<QString>(&input))
        return *s;
    return {};
}

// The object model numbers a flip's axis: 0 horizontal, 1 vertical.
bool flipAxisIsHorizontal(const Value& v) {
    // The axis goes through toInt, so 0.4 rounds to 0 and flips horizontally, while 1.6 rounds to
    // 2 and is refused.
    const int axis = toInt(v);
    if (axis != 0 && axis != 1)
        throw Fault(
            QStringLiteral("A picture is flipped horizontally (0) or vertically (1), not %1.")
                .arg(axis));
    return axis == 0;
}

} // namespace

// One cell of a sheet as an object of its own, or a block of cells from `cell` to `last`.
struct MemberCallServer::CellRange {
    // Holding the sheet keeps it alive while a caller still has a handle to this cell or block.
    std::shared_ptr<SheetModel> sheet;
    CellAddress cell;
    // last defaults to cell, so a CellRange built from one address is a single cell; range()
    // treats it as a block only when last differs from cell.
    CellAddress last = cell;
};

// One member call being carried out: the member named, its kind and its arguments.
struct MemberCallServer::Call {
    Member member;
    // Refers to the string built in invoke, which outlives the Call, so messages can quote the
    // caller's spelling.
    const std::string& original; // as the caller spelt it, for messages
    CallKind kind;
    const QList<Value>& arguments;

    // get and put each test the kind as well as the member, so the same member can mean a read
    // under Get and a write under Put.
    bool get(Member m) const { return kind == CallKind::Get && member == m; }
    bool put(Member m) const { return kind == CallKind::Put && member == m; }
    // The value assigned by a put.
    const Value& assigned() const {
        // A put must carry exactly one value; any other count throws before the value is used.
        requireCount(arguments, 1);
        return arguments.front();
    }
    void noArguments() const { requireCount(arguments, 0); }
};

MemberCallServer::MemberCallServer(SheetsApplication& application) : m_application(application) {
    // Entry 0 is the application itself, made with no object and not entered in m_handles.
    m_entries.push_back({Kind::Application, nullptr});
}

MemberCallServer::~MemberCallServer() = default;

// Keyed by kind and object address, so the same picture reached through Pictures.Item and through
// Selection gets the same handle. Kinds without an object, such as Workbooks, share one key per
// kind. Entries are only appended here, so an id keeps naming the same object, and the stored
// shared_ptr keeps that object alive.
ObjectHandle MemberCallServer::handleFor(Kind kind, std::shared_ptr<void> object) {
    const auto key = std::make_pair(kind, static_cast<const void*>(object.get()));
    const auto it = m_handles.find(key);
    if (it != m_handles.end())
        return ObjectHandle{it->second};
    // The new id is the index the entry is about to take.
    const auto id = quint32(m_entries.size());
    m_entries.push_back({kind, std::move(object)});
    m_handles.emplace(key, id);
    return ObjectHandle{id};
}

Value MemberCallServer::invoke(ObjectHandle target, std::string_view member, CallKind kind,
                               const QList<Value>& arguments) {
    // Ids are indexes into m_entries, so any id at or past its size was never handed out.
    if (target.id >= m_entries.size())
        throw Fault(QStringLiteral("The object reference is not valid."));
    const std::string original(member);
    // An unknown name is refused before the target's kind is looked at.
    const std::optional<Member> known = protocol::findMember(original);
    if (!known)
        noSuchMember(original);
    Call call{*known, original, kind, arguments};
    // The entry is copied rather than referenced because handlers call handleFor, whose push_back
    // can reallocate m_entries. The copied shared_ptr also keeps the object alive for the whole
    // call.
    const Entry entry = m_entries[target.id];
    try {
        switch (entry.kind) {
        case Kind::Application:
            return application(call);
        case Kind::Workbooks:
            return workbooks(call);
        case Kind::Workbook:
            return workbook(call, std::static_pointer_cast<WorkbookModel>(entry.object));
        case Kind::Sheets:
            return sheets(call, std::static_pointer_cast<WorkbookModel>(entry.object));
        case Kind::Sheet:
            return sheet(call, std::static_pointer_cast<SheetModel>(entry.object));
        case Kind::Pictures:
            return pictures(call, std::static_pointer_cast<SheetModel>(entry.object));
        case Kind::Picture:
            return picture(call, std::static_pointer_cast<PictureModel>(entry.object));
        case Kind::Selection:
            return selection(call);
        case Kind::UsedRange:
            return usedRange(call, std::static_pointer_cast<SheetModel>(entry.object));
        case Kind::UsedRows:
            return usedRows(call, std::static_pointer_cast<SheetModel>(entry.object));
        case Kind::Range:
            return range(call, *std::static_pointer_cast<CellRange>(entry.object));
        case Kind::Hyperlinks:
            return hyperlinks(call, std::static_pointer_cast<SheetModel>(entry.object));
        }
    } catch (const ModelError& error) {
        // Model errors reach the caller as faults with the same kind and description.
        throw Fault(error.kind(), error.description());
    }
    // Reached only when the entry's kind matches none of the cases above.
    noSuchMember(original);
}

Value MemberCallServer::application(Call& call) {
    if (call.get(Member::Default) || call.get(Member::Name))
        return QString::fromLatin1(protocol::kApplicationName);
    if (call.put(Member::DisplayAlerts))
        return m_application.setDisplayAlerts(toBool(call.assigned())), Value{};
    if (call.get(Member::DisplayAlerts))
        return m_application.displayAlerts();
    if (call.put(Member::Visible))
        return m_application.setVisible(toBool(call.assigned())), Value{};
    if (call.get(Member::Visible))
        return m_application.isVisible();
    if (call.get(Member::Workbooks))
        return handleFor(Kind::Workbooks, nullptr);
    if (call.get(Member::ActiveWorkbook)) {
        const auto book = m_application.activeWorkbook();
        // With no active workbook the answer is an empty value rather than a fault, unlike Sheets
        // below.
        return book ? Value(handleFor(Kind::Workbook, book)) : Value{};
    }
    if (call.get(Member::ActiveSheet))
        return handleFor(Kind::Sheet, m_application.activeSheet());
    if (call.get(Member::Sheets) || call.get(Member::Worksheets)) {
        const auto book = m_application.activeWorkbook();
        if (!book)
            throw Fault(QStringLiteral("No workbook is open."));
        return handleFor(Kind::Sheets, book);
    }
    if (call.get(Member::Selection))
        return selectionObject();
    Value result;
    // Members the application object does not know are offered to m_extension, which returns true
    // once it has filled result; without one, or when it declines, the member is unknown.
    if (m_extension && m_extension(call.member, call.kind, call.arguments, result))
        return result;
    noSuchMember(call.original);
}

// The selection as an object: the selected picture itself, or a selection that is no picture.
Value MemberCallServer::selectionObject() {
    if (const auto picture = m_application.selectedPicture())
        return handleFor(Kind::Picture, picture);
    return handleFor(Kind::Selection, nullptr);
}

Value MemberCallServer::workbooks(Call& call) {
    if (call.get(Member::Add)) {
        call.noArguments();
        return handleFor(Kind::Workbook, m_application.addWorkbook());
    }
    if (call.get(Member::Open)) {
        // Only an empty argument list is refused; the path is always read from the first argument.
        if (call.arguments.isEmpty())
            requireCount(call.arguments, 1);
        return handleFor(Kind::Workbook, m_application.openWorkbook(toText(call.arguments[0])));
    }
    if (call.get(Member::Count))
        return qint32(m_application.workbookCount());
    if (call.get(Member::Item) || call.get(Member::Default)) {
        requireCount(call.arguments, 1);
        // The index goes through toInt, so 1.6 asks the model for workbook 2.
        return handleFor(Kind::Workbook, m_application.workbook(toInt(call.arguments[0])));
    }
    noSuchMember(call.original);
}

Value MemberCallServer::workbook(Call& call, const std::shared_ptr<WorkbookModel>& book) {
    if (call.get(Member::Name) || call.get(Member::Default))
        return book->name();
    // A workbook with no file path reports its name as its full name.
    if (call.get(Member::FullName))
        return book->filePath().isEmpty() ? book->name() : book->filePath();
    if (call.get(Member::ActiveSheet))
        return handleFor(Kind::Sheet, book->activeSheet());
    if (call.get(Member::Sheets) || call.get(Member::Worksheets))
        return handleFor(Kind::Sheets, book);
    if (call.get(Member::Saved))
        return !book->isModified();
    if (call.get(Member::Save))
        return book->save(), Value{};
    if (call.get(Member::SaveAs)) {
        requireCount(call.arguments, 1);
        return book->saveAs(toText(call.arguments[0])), Value{};
    }
    if (call.get(Member::Close))
        return m_application.closeWorkbook(*book), Value{};
    if (call.get(Member::Activate))
        return m_application.activateWorkbook(*book), Value{};
    noSuchMember(call.original);
}

Value MemberCallServer::sheets(Call& call, const std::shared_ptr<WorkbookModel>& book) {
    if (call.get(Member::Add)) {
        call.noArguments();
        return handleFor(Kind::Sheet, book->addSheet());
    }
    if (call.get(Member::Count))
        return qint32(book->sheetCount());
    if (call.get(Member::Item) || call.get(Member::Default)) {
        requireCount(call.arguments, 1);
        const Value& which = call.arguments[0];
        // Text always selects by name, so "3" looks for a sheet named 3. Any other value is
        // converted with toInt and taken as an index.
        if (const auto* name = std::get_if<QString>(&which)) {
            const auto found = book->findSheet(*name);
            if (!found)
                throw Fault(QStringLiteral("There is no sheet named \"%1\".").arg(*name));
            return handleFor(Kind::Sheet, found);
        }
        return handleFor(Kind::Sheet, book->sheet(toInt(which)));
    }
    noSuchMember(call.original);
}

Value MemberCallServer::sheet(Call& call, const std::shared_ptr<SheetModel>& sheet) {
    if (call.put(Member::Name))
        return sheet->setName(toText(call.assigned())), Value{};
    if (call.get(Member::Name) || call.get(Member::Default))
        return sheet->name();
    if (call.get(Member::Pictures))
        return handleFor(Kind::Pictures, sheet);
    if (call.get(Member::UsedRange))
        return handleFor(Kind::UsedRange, sheet);
    if (call.get(Member::Delete)) {
        // A sheet with no workbook has been deleted; Delete, Index and Activate all need the
        // workbook.
        if (!sheet->workbook())
            throw Fault(QStringLiteral("The sheet has been deleted."));
        return sheet->workbook()->deleteSheet(*sheet), Value{};
    }
    if (call.get(Member::Index)) {
        if (!sheet->workbook())
            throw Fault(QStringLiteral("The sheet has been deleted."));
        return qint32(sheet->workbook()->sheetNumber(*sheet));
    }
    if (call.get(Member::Activate)) {
        if (!sheet->workbook())
            throw Fault(QStringLiteral("The sheet has been deleted."));
        return sheet->workbook()->activateSheet(*sheet), Value{};
    }
    if (call.get(Member::Range)) {
        requireCount(call.arguments, 1);
        const QString reference = toText(call.arguments[0]);
        // The reference is trimmed before parsing, so " B2 " is accepted, while the message quotes
        // it untrimmed.
        const auto block = protocol::parseBlockReference(reference.trimmed());
        if (!block)
            throw Fault(QStringLiteral("\"%1\" is not the reference of a cell or a block of cells.")
                            .arg(reference));
        // A one-cell reference goes through rangeObject and so shares its handle with Cells for
        // the same cell.
        if (block->oneCell())
            return rangeObject(sheet, block->first.row, block->first.column);
        return blockObject(sheet, *block);
    }
    if (call.get(Member::Cells)) {
        requireCount(call.arguments, 2);
        // Cells counts from 1 and the model from 0: Cells(1, 1) is row 0, column 0, and Cells(0,
        // 5) is refused as "row 0, column 5".
        return rangeObject(sheet, toInt(call.arguments[0]) - 1, toInt(call.arguments[1]) - 1);
    }
    if (call.get(Member::Hyperlinks))
        return handleFor(Kind::Hyperlinks, sheet);
    noSuchMember(call.original);
}

Value MemberCallServer::rangeObject(const std::shared_ptr<SheetModel>& sheet, int row, int column) {
    // Rows and columns are zero-based here; the message adds 1 back to give the caller's
    // numbering.
    if (row < 0 || row >= units::kMaxRows || column < 0 || column >= units::kMaxColumns)
        throw Fault(QStringLiteral("The cell at row %1, column %2 is outside the sheet.")
                        .arg(row + 1)
                        .arg(column + 1));
    // One CellRange per sheet and cell, so asking for the same cell again returns the same handle
    // instead of a new entry.
    auto& object = m_ranges[{sheet.get(), row, column}];
    if (!object)
        object = std::make_shared<CellRange>(CellRange{sheet, {row, column}});
    return handleFor(Kind::Range, object);
}

// A block is read whole: its Value is every cell's, row by row, in one answer.
Value MemberCallServer::blockObject(const std::shared_ptr<SheetModel>& sheet,
                                    const protocol::BlockReference& block) {
    // The product is taken in 64 bits so very wide and tall blocks cannot overflow int. For B2:D5
    // it is 4 rows times 3 columns, 12 cells.
    const qint64 cells =
        qint64(block.last.row - block.first.row + 1) * (block.last.column - block.first.column + 1);
    if (cells > kMaxBlockCells)
        throw Fault(QStringLiteral("A block of %1 cells is more than %2 can be read at once.")
                        .arg(cells)
                        .arg(kMaxBlockCells));
    // Blocks are not cached, so each request for a block adds a new entry and returns a new
    // handle.
    return handleFor(Kind::Range,
                     std::make_shared<CellRange>(CellRange{sheet,
                                                           {block.first.row, block.first.column},
                                                           {block.last.row, block.last.column}}));
}

Value MemberCallServer::blockRange(Call& call, const CellRange& range) {
    // Only reading Value, or the default member, is served for a block; any other member or a put
    // is refused with a message naming it.
    if (!call.get(Member::Value) && !call.get(Member::Default))
        throw Fault(QStringLiteral("A block of cells is only read here (Value); \"%1\" is a "
                                   "member of one cell.")
                        .arg(QString::fromStdString(call.original)));
    call.noArguments();
    protocol::ValueList values;
    // Cells are read row by row, left to right: B2:C3 gives B2, C2, B3, C3.
    for (int row = range.cell.row; row <= range.last.row; ++row)
        for (int column = range.cell.column; column <= range.last.column; ++column) {
            const CellInput input = range.sheet->cellValue({row, column});
            // Numbers and text keep their type; any other cell input becomes an empty item.
            if (const auto* d = std::get_if<double>(&input))
                values.items.append(*d);
            else if (const auto* s = std::get_if<QString>(&input))
                values.items.append(*s);
            else
                values.items.append(std::monostate{});
        }
    return values;
}

Value MemberCallServer::range(Call& call, const CellRange& range) {
    // A block is told apart from one cell by last differing from cell.
    if (!(range.last == range.cell))
        return blockRange(call, range);
    SheetModel& sheet = *range.sheet;
    const CellAddress cell = range.cell;
    if (call.put(Member::Value) || call.put(Member::Default))
        return sheet.setCellValue(cell, toCellInput(call.assigned())), Value{};
    if (call.get(Member::Value) || call.get(Member::Default))
        return fromCellInput(sheet.cellValue(cell));
    if (call.get(Member::Top))
        return sheet.rowTop(cell.row);
    if (call.get(Member::Left))
        return sheet.columnLeft(cell.column);
    if (call.get(Member::Width))
        return sheet.columnWidth(cell.column);
    // Height and RowHeight both read the row's height, and Width and ColumnWidth the column's
    // width.
    if (call.get(Member::Height))
        return sheet.rowHeight(cell.row);
    if (call.get(Member::RowHeight))
        return sheet.rowHeight(cell.row);
    if (call.put(Member::RowHeight))
        return sheet.changeRowHeight(cell.row, toDouble(call.assigned())), Value{};
    if (call.get(Member::ColumnWidth))
        return sheet.columnWidth(cell.column);
    if (call.put(Member::ColumnWidth))
        return sheet.changeColumnWidth(cell.column, toDouble(call.assigned())), Value{};
    noSuchMember(call.original);
}

// Add(Anchor, Address, SubAddress, ScreenTip, TextToDisplay), the last three optional.
Value MemberCallServer::hyperlinks(Call& call, const std::shared_ptr<SheetModel>& sheet) {
    if (call.get(Member::Add)) {
        // Two to five arguments pass. Any other count goes to requireCount with 2, so the message
        // expects two.
        if (call.arguments.size() < 2 || call.arguments.size() > 5)
            requireCount(call.arguments, 2);
        // The anchor must be a handle the server gave out whose kind is Range. A block is also a
        // Range, and its first cell is then used.
        const auto* anchor = std::get_if<ObjectHandle>(&call.arguments[0]);
        const Entry* entry =
            anchor && anchor->id < m_entries.size() ? &m_entries[anchor->id] : nullptr;
        if (!entry || entry->kind != Kind::Range)
            throw Fault(QStringLiteral("The anchor of a hyperlink must be a cell."));
        const auto& cell = *std::static_pointer_cast<CellRange>(entry->object);
        // The anchor's sheet must be this very sheet object, compared by pointer.
        if (cell.sheet != sheet)
            throw Fault(QStringLiteral("The anchor of a hyperlink must be a cell of its sheet."));
        // TextToDisplay is read only when all five arguments are given, and Address is the second.
        // SubAddress and ScreenTip are accepted but not read.
        const QString text = call.arguments.size() == 5 ? toText(call.arguments[4]) : QString();
        sheet->addHyperlink(cell.cell, toText(call.arguments[1]), text);
        return Value{};
    }
    noSuchMember(call.original);
}

Value MemberCallServer::pictures(Call& call, const std::shared_ptr<SheetModel>& sheet) {
    if (call.get(Member::Insert)) {
        requireCount(call.arguments, 1);
        return handleFor(Kind::Picture, sheet->insertPicture(toText(call.arguments[0])));
    }
    if (call.get(Member::Count))
        return qint32(sheet->pictureCount());
    if (call.get(Member::Item) || call.get(Member::Default)) {
        requireCount(call.arguments, 1);
        return handleFor(Kind::Picture, sheet->picture(toInt(call.arguments[0])));
    }
    noSuchMember(call.original);
}

Value MemberCallServer::picture(Call& call, const std::shared_ptr<PictureModel>& picture) {
    if (call.put(Member::Top))
        return picture->setTop(toDouble(call.assigned())), Value{};
    if (call.put(Member::Left))
        return picture->setLeft(toDouble(call.assigned())), Value{};
    if (call.put(Member::Width))
        return picture->setWidth(toDouble(call.assigned())), Value{};
    if (call.put(Member::Height))
        return picture->setHeight(toDouble(call.assigned())), Value{};
    if (call.put(Member::Rotation))
        return picture->setRotation(toDouble(call.assigned())), Value{};
    if (call.put(Member::LockAspectRatio))
        return picture->setLockAspectRatio(toBool(call.assigned())), Value{};
    // Flip is a method, so it arrives as a Get that carries the axis as its one argument.
    if (call.get(Member::Flip)) {
        requireCount(call.arguments, 1);
        return picture->flip(flipAxisIsHorizontal(call.arguments[0])), Value{};
    }
    if (call.get(Member::Rotation))
        return picture->rotation();
    if (call.get(Member::HorizontalFlip))
        return picture->frame().flipHorizontal;
    if (call.get(Member::VerticalFlip))
        return picture->frame().flipVertical;
    if (call.get(Member::LockAspectRatio))
        return picture->frame().lockAspectRatio;
    if (call.get(Member::Top))
        return picture->top();
    if (call.get(Member::Left))
        return picture->left();
    if (call.get(Member::Width))
        return picture->width();
    if (call.get(Member::Height))
        return picture->height();
    if (call.get(Member::Name) || call.get(Member::Default))
        return picture->name();
    if (call.get(Member::Select))
        return picture->select(), Value{};
    if (call.get(Member::Placement))
        return qint32(picture->placement());
    // The number is cast to PicturePlacement after toInt, so 1.6 becomes placement 2.
    if (call.put(Member::Placement))
        return picture->setPlacement(PicturePlacement(toInt(call.assigned()))), Value{};
    noSuchMember(call.original);
}

// A selection that is not a picture: nothing to move.
Value MemberCallServer::selection(Call& call) {
    // Moving a selection that is no picture is passed to the application; reading its position is
    // not served.
    if (call.put(Member::Top))
        return m_application.setSelectionTop(toDouble(call.assigned())), Value{};
    if (call.put(Member::Left))
        return m_application.setSelectionLeft(toDouble(call.assigned())), Value{};
    noSuchMember(call.original);
}

// The rows from the first to the last that hold a value; an empty sheet's used range is A1.
Value MemberCallServer::usedRange(Call& call, const std::shared_ptr<SheetModel>& sheet) {
    if (call.get(Member::Row))
        return qint32(sheet->cells().isEmpty() ? 1 : sheet->cells().firstRow() + 1);
    if (call.get(Member::Rows))
        return handleFor(Kind::UsedRows, sheet);
    noSuchMember(call.original);
}

Value MemberCallServer::usedRows(Call& call, const std::shared_ptr<SheetModel>& sheet) {
    if (call.get(Member::Count)) {
        const CellStore& cells = sheet->cells();
        // For values in zero-based rows 2 to 6 the count is 6 - 2 + 1 = 5; an empty sheet counts
        // one row.
        return qint32(cells.isEmpty() ? 1 : cells.lastRow() - cells.firstRow() + 1);
    }
    noSuchMember(call.original);
}

} // namespace tamblor::sheets::automation
