/*
 * Makes and fills the option boxes for lengths: a two-decimal box running from the minimum to
 * 100000 in steps of 0.5, and a unit list whose items carry each unit's suffix as data.
 */
#include "optionswindow/LengthBox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <array>

namespace tamblor::optionswindow {

using pictureoptions::LengthUnit;

QDoubleSpinBox* lengthBox(double minimum) {
    auto* box = new QDoubleSpinBox;
    box->setDecimals(2);
    box->setRange(minimum, 100000.0);
    box->setSingleStep(0.5);
    return box;
}

void showLength(QDoubleSpinBox* box, const pictureoptions::Length& length, LengthUnit unit) {
    const QSignalBlocker quiet(box);
    // Blocked so that the value set here fires no valueChanged; QDoubleSpinBox clamps the value to
    // its range.
    box->setValue(length.in(unit).value);
    box->setSuffix(QLatin1Char(' ') + pictureoptions::unitSuffix(unit));
}

void fillUnits(QComboBox* box) {
    constexpr std::array<std::pair<LengthUnit, const char*>, 5> units{{
        {LengthUnit::Centimetre, "centimetres (cm)"},
        {LengthUnit::Millimetre, "millimetres (mm)"},
        {LengthUnit::Inch, "inches (in)"},
        {LengthUnit::Point, "points (pt)"},
        {LengthUnit::Pixel, "pixels (px, 96 per inch)"},
    }};
    for (const auto& [unit, name] : units)
        box->addItem(QString::fromLatin1(name), pictureoptions::unitSuffix(unit));
}

int unitIndex(QComboBox* box, LengthUnit unit) {
    // Matches on the suffix that fillUnits stored as item data; returns -1 when no item has it.
    return box->findData(pictureoptions::unitSuffix(unit));
}

} // namespace tamblor::optionswindow
