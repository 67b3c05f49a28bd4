#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <variant>

namespace tamblor::sheets::protocol {

// A reference to one object of an application instance, valid for the instance's lifetime.
struct ObjectHandle {
    quint32 id = 0;
    bool operator==(const ObjectHandle&) const = default;
};

// The application object itself; every instance has it from the start.
inline constexpr ObjectHandle kApplicationHandle{0};

// One value of a block of cells.
using CellScalar = std::variant<std::monostate, bool, qint32, double, QString>;

// The values of a block of cells row by row, as one result ("Range("A2:A9").Value").
struct ValueList {
    QList<CellScalar> items;
    bool operator==(const ValueList&) const = default;
};

// One argument or result of a member call.
using Value = std::variant<std::monostate, bool, qint32, double, QString, ObjectHandle, ValueList>;

// Whether a call reads a property or calls a method (one kind, as late binding does) or assigns.
enum class CallKind : quint8 { Get = 0, Put = 1 };

} // namespace tamblor::sheets::protocol
