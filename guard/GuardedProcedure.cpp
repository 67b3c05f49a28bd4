/*
 * Maps each guarded procedure to the location text shown in its error report, by a linear search
 * of a fixed table built at compile time.
 */
#include "guard/GuardedProcedure.h"

#include <array>

namespace tamblor::guard {

namespace {
// Pairs a procedure with its text, held as a string literal so the table can be constexpr.
struct Row {
    GuardedProcedure procedure;
    const char* location;
};

// Each text ends with a space, because composeErrorReport appends "at line" directly after it.
constexpr std::array<Row, 11> kProcedures{{
    {GuardedProcedure::FormLoad, "in Tamblor2021/08/31.Form1.Form_Load "},
    {GuardedProcedure::PushButton1Click, "in Tamblor2021/08/31.Form1.PushButton1_Click "},
    {GuardedProcedure::PushButton2Click, "in Tamblor2021/08/31.Form1.PushButton2_Click "},
    {GuardedProcedure::PushButton3Click, "in Tamblor2021/08/31.Form1.PushButton3_Click "},
    {GuardedProcedure::PushButton4Click, "in Tamblor2021/08/31.Form1.PushButton4_Click "},
    {GuardedProcedure::PushButton5Click, "in Tamblor2021/08/31.Form1.PushButton5_Click "},
    {GuardedProcedure::PushButton6Click, "in Tamblor2021/08/31.Form1.PushButton6_Click "},
    {GuardedProcedure::PushButton7Click, "in Tamblor2021/08/31.Form1.PushButton7_Click "},
    {GuardedProcedure::PushButton8Click, "in Tamblor2021/08/31.Form1.PushButton8_Click "},
    {GuardedProcedure::PushButton9Click, "in Tamblor2021/08/31.Form1.PushButton9_Click "},
    {GuardedProcedure::GetSubDirectories2016,
     "in DorimundTitle2021/08/31.AddFolder.GetSubDirectories2016 "},
}};
} // namespace

QString locationText(GuardedProcedure procedure) {
    for (const auto& row : kProcedures) {
        if (row.procedure == procedure)
            return QString::fromLatin1(row.location);
    }
    // A procedure missing from the table gets empty text, and its report goes from the description
    // straight to "at line".
    return {};
}

} // namespace tamblor::guard
