#pragma once

#include <QString>

namespace tamblor::guard {

// The procedures that report unexpected errors and carry on with their next line.
enum class GuardedProcedure {
    FormLoad,
    PushButton1Click,
    PushButton2Click,
    PushButton3Click,
    PushButton4Click,
    PushButton5Click,
    PushButton6Click,
    PushButton7Click,
    PushButton8Click,
    PushButton9Click,
    GetSubDirectories2016,
};

// The location text that the error report names, with its trailing space.
QString locationText(GuardedProcedure procedure);

} // namespace tamblor::guard
