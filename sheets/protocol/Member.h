#pragma once

#include <optional>
#include <string_view>

namespace tamblor::sheets::protocol {

// Every member of the built-in application's object model that a caller may name. The client
// sends the name as the object model spells it; the server finds it again without regard to
// case, as late binding does.
enum class Member {
    Default, // the default property: called with an empty name
    Name,
    DisplayAlerts,
    Visible,
    Workbooks,
    ActiveWorkbook,
    ActiveSheet,
    Sheets,
    Worksheets,
    Selection,
    Add,
    Open,
    Count,
    Item,
    FullName,
    Saved,
    Save,
    SaveAs,
    Close,
    Delete,
    Index,
    Activate,
    Pictures,
    Insert,
    Top,
    Left,
    Width,
    Height,
    Select,
    UsedRange,
    Row,
    Rows,
    Range,
    Cells,
    Value,
    RowHeight,
    ColumnWidth,
    Hyperlinks,
    Placement,
    // A picture's frame: its turn in degrees, its flips, and whether its sides keep their ratio.
    Rotation,
    Flip,
    HorizontalFlip,
    VerticalFlip,
    LockAspectRatio,
    // The application's own: ends the instance without asking anything.
    Quit,
    // Only with --test-hooks: answer the window's dialogs and look at the window.
    TestQueueFileName,
    TestQueueReplace,
    TestQueueSaveChanges,
    TestDialogLog,
    TestWindowState,
    TestTrigger,
    TestGrabWindow,
};

// The name of a member as the object model spells it.
std::string_view memberName(Member member);
// The member a caller named, in any case; nothing when there is no such member.
std::optional<Member> findMember(std::string_view name);

} // namespace tamblor::sheets::protocol
