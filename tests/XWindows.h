#pragma once

#include "tests/ProcessOutput.h"

#include <QRegularExpression>
#include <QStringList>

// What the X server of the test command says of its windows, through xwininfo and xdotool; window
// ids in decimal, as xdotool gives them.
namespace tamblor::testing {

// The root window's children from the top of the stack to its bottom, as xwininfo lists them.
inline QStringList stackingFromTheTop() {
    const QString out = processOutput(QStringLiteral("xwininfo"),
                                      {QStringLiteral("-root"), QStringLiteral("-children")});
    static const QRegularExpression child(QStringLiteral("^\\s+0x([0-9a-f]+) "),
                                          QRegularExpression::MultilineOption);
    QStringList ids;
    for (auto it = child.globalMatch(out); it.hasNext();)
        ids << QString::number(it.next().captured(1).toULongLong(nullptr, 16));
    return ids;
}

// True when the first window is higher in the stack than the second.
inline bool stackedAbove(const QString& upper, const QString& lower) {
    const QStringList order = stackingFromTheTop();
    const qsizetype a = order.indexOf(upper);
    const qsizetype b = order.indexOf(lower);
    return a >= 0 && b >= 0 && a < b;
}

// The top-level window with the keyboard focus; empty when no window has it.
inline QString focusedWindow() {
    return processOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
}

} // namespace tamblor::testing
