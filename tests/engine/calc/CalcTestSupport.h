#pragma once

#include "engine/calc/CalcApplication.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace calctest {

namespace calc = tamblor::engine::calc;

// A PNG of the given pixel size; dotsPerMetre 0 writes no resolution into the file.
QString writePicture(const QString& folder, const QString& name, int width, int height,
                     int dotsPerMetre);

// The size Calc should give the picture, in hundredths of a millimetre.
double expectedHmm(int pixels, int dotsPerMetre);

// A graphic shape as Calc holds it, read back over UNO.
struct ShapeBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool anchoredToCell = false;
};

std::vector<ShapeBox> graphicShapes(const calc::uno::Reference<calc::sheet::XSpreadsheet>& sheet);
calc::uno::Reference<calc::sheet::XSpreadsheet> sheetNamed(const calc::CalcDocument& document,
                                                           const QString& name);
QStringList sheetNamesInOrder(const calc::CalcDocument& document);
calc::CalcApplication& calcOf(tamblor::engine::SpreadsheetApplication& app);

// The sheet name of a picture file as a one-sheet-per-file run makes it.
QString sheetNameOfFile(const QString& fileName);

// Closes every document without saving and ends the instance behind the pipe; false when its
// processes had to be killed because they did not end by themselves.
bool endInstance(const QString& pipeName);
bool instanceAnswers(const QString& pipeName);

} // namespace calctest
