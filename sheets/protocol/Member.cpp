/*
 * Maps each Member to its object-model spelling and back. memberName indexes the table directly,
 * which holds only because the static_assert proves that row i holds the member whose value is i.
 * findMember scans the rows in order and compares ASCII letters without regard to case.
 */
#include "sheets/protocol/Member.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tamblor::sheets::protocol {

namespace {

// The one table of member names, shared by both ends of the connection.
constexpr std::array<std::pair<Member, std::string_view>, 52> kMembers{{
    {Member::Default, ""},
    {Member::Name, "Name"},
    {Member::DisplayAlerts, "DisplayAlerts"},
    {Member::Visible, "Visible"},
    {Member::Workbooks, "Workbooks"},
    {Member::ActiveWorkbook, "ActiveWorkbook"},
    {Member::ActiveSheet, "ActiveSheet"},
    {Member::Sheets, "Sheets"},
    {Member::Worksheets, "Worksheets"},
    {Member::Selection, "Selection"},
    {Member::Add, "Add"},
    {Member::Open, "Open"},
    {Member::Count, "Count"},
    {Member::Item, "Item"},
    {Member::FullName, "FullName"},
    {Member::Saved, "Saved"},
    {Member::Save, "Save"},
    {Member::SaveAs, "SaveAs"},
    {Member::Close, "Close"},
    {Member::Delete, "Delete"},
    {Member::Index, "Index"},
    {Member::Activate, "Activate"},
    {Member::Pictures, "Pictures"},
    {Member::Insert, "Insert"},
    {Member::Top, "Top"},
    {Member::Left, "Left"},
    {Member::Width, "Width"},
    {Member::Height, "Height"},
    {Member::Select, "Select"},
    {Member::UsedRange, "UsedRange"},
    {Member::Row, "Row"},
    {Member::Rows, "Rows"},
    {Member::Range, "Range"},
    {Member::Cells, "Cells"},
    {Member::Value, "Value"},
    {Member::RowHeight, "RowHeight"},
    {Member::ColumnWidth, "ColumnWidth"},
    {Member::Hyperlinks, "Hyperlinks"},
    {Member::Placement, "Placement"},
    {Member::Rotation, "Rotation"},
    {Member::Flip, "Flip"},
    {Member::HorizontalFlip, "HorizontalFlip"},
    {Member::VerticalFlip, "VerticalFlip"},
    {Member::LockAspectRatio, "LockAspectRatio"},
    {Member::Quit, "Quit"},
    {Member::TestQueueFileName, "TestQueueFileName"},
    {Member::TestQueueReplace, "TestQueueReplace"},
    {Member::TestQueueSaveChanges, "TestQueueSaveChanges"},
    {Member::TestDialogLog, "TestDialogLog"},
    {Member::TestWindowState, "TestWindowState"},
    {Member::TestTrigger, "TestTrigger"},
    {Member::TestGrabWindow, "TestGrabWindow"},
}};

// An enumerator added without its row, or with its row out of order, fails the build here; the
// array's declared size of 52 must grow along with it.
constexpr bool tableFollowsTheEnum() {
    for (size_t i = 0; i < kMembers.size(); ++i)
        if (size_t(kMembers[i].first) != i)
            return false;
    return size_t(Member::TestGrabWindow) + 1 == kMembers.size();
}
static_assert(tableFollowsTheEnum(), "one row per member, in the enum's order");

// Lowers ASCII letters only and does not depend on the C locale; every byte that is not an ASCII
// capital passes through unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::string_view memberName(Member member) {
    // There is no bounds check: member must be one of the declared enumerators.
    return kMembers[size_t(member)].second;
}

// Default's spelling is empty, so an empty name finds Default; the first matching row wins.
std::optional<Member> findMember(std::string_view name) {
    for (const auto& [member, spelling] : kMembers)
        if (sameIgnoringCase(name, spelling))
            return member;
    return std::nullopt;
}

} // namespace tamblor::sheets::protocol
