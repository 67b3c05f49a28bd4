#pragma once

#include "sheets/automation/Dispatcher.h"
#include "sheets/protocol/CellReference.h"
#include "sheets/protocol/Member.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tamblor::sheets {
class SheetsApplication;
class WorkbookModel;
class SheetModel;
class PictureModel;
} // namespace tamblor::sheets

namespace tamblor::sheets::automation {

using protocol::Member;

// The server side of member calls (engine/dispatch/MemberCallClient makes them; AutomationServer
// carries them here from the socket): the automation object model of the built-in application,
// its application, workbooks, workbook, sheets, sheet, pictures, picture, selection, a sheet's
// cells (ranges of one cell) and its hyperlinks, over the application model. Every object the
// caller receives gets one handle for the instance's lifetime; asking again for the same object
// gives the same handle, so the table grows only with the objects themselves.
class MemberCallServer final : public Dispatcher {
public:
    // Members the application adds to its own object (for example to end the instance); asked
    // after the built-in members. Returns false when it has no such member.
    using Extension = std::function<bool(Member member, CallKind kind,
                                         const QList<Value>& arguments, Value& result)>;

    explicit MemberCallServer(SheetsApplication& application);
    ~MemberCallServer() override;

    void setExtension(Extension extension) { m_extension = std::move(extension); }
    Value invoke(ObjectHandle target, std::string_view member, CallKind kind,
                 const QList<Value>& arguments) override;

    enum class Kind {
        Application,
        Workbooks,
        Workbook,
        Sheets,
        Sheet,
        Pictures,
        Picture,
        Selection,
        // A sheet's used range and its rows: both read the sheet at each call.
        UsedRange,
        UsedRows,
        Range,
        Hyperlinks
    };

private:
    struct Entry {
        Kind kind;
        std::shared_ptr<void> object;
    };
    struct Call;
    struct CellRange;

    ObjectHandle handleFor(Kind kind, std::shared_ptr<void> object);
    Value application(Call& call);
    Value workbooks(Call& call);
    Value workbook(Call& call, const std::shared_ptr<WorkbookModel>& book);
    Value sheets(Call& call, const std::shared_ptr<WorkbookModel>& book);
    Value sheet(Call& call, const std::shared_ptr<SheetModel>& sheet);
    Value pictures(Call& call, const std::shared_ptr<SheetModel>& sheet);
    Value picture(Call& call, const std::shared_ptr<PictureModel>& picture);
    Value selection(Call& call);
    Value usedRange(Call& call, const std::shared_ptr<SheetModel>& sheet);
    Value usedRows(Call& call, const std::shared_ptr<SheetModel>& sheet);
    Value selectionObject();
    Value rangeObject(const std::shared_ptr<SheetModel>& sheet, int row, int column);
    Value blockObject(const std::shared_ptr<SheetModel>& sheet,
                      const protocol::BlockReference& block);
    Value blockRange(Call& call, const CellRange& range);
    // A column of a sheet; a larger block is refused rather than held in one answer.
    static constexpr qint64 kMaxBlockCells = 1048576;
    Value range(Call& call, const CellRange& cell);
    Value hyperlinks(Call& call, const std::shared_ptr<SheetModel>& sheet);

    SheetsApplication& m_application;
    std::vector<Entry> m_entries;
    std::map<std::pair<Kind, const void*>, quint32> m_handles;
    // One object per cell asked for, so that asking again gives the same handle.
    std::map<std::tuple<const SheetModel*, int, int>, std::shared_ptr<CellRange>> m_ranges;
    Extension m_extension;
};

} // namespace tamblor::sheets::automation
