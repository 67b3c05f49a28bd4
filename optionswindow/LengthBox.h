#pragma once

#include "pictureoptions/Length.h"

class QComboBox;
class QDoubleSpinBox;

namespace tamblor::optionswindow {

// A spin box for a length in the window's unit.
QDoubleSpinBox* lengthBox(double minimum);
// Shows a length converted to the unit, without reporting it as a change.
void showLength(QDoubleSpinBox* box, const pictureoptions::Length& length,
                pictureoptions::LengthUnit unit);
// The units in the order the unit chooser lists them (its item data is the unit's suffix).
void fillUnits(QComboBox* box);
int unitIndex(QComboBox* box, pictureoptions::LengthUnit unit);

} // namespace tamblor::optionswindow
