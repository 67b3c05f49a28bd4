#pragma once

namespace tamblor::engine::calc {

// A box on the sheet in hundredths of a millimetre.
struct HmmBox {
    double left = 0, top = 0, width = 0, height = 0;
};

// A shape's frame as Calc holds it: its unturned size, the position of its reference corner
// (the unturned top-left corner, about which Calc turns the shape) and its turn, here in
// clockwise degrees (Calc's RotateAngle counts counter-clockwise hundredths).
struct HmmFrame {
    double x = 0, y = 0, width = 0, height = 0;
    double rotation = 0;
};

// A turn of about a quarter shows the frame's width as its height, as the built-in application
// and a drawing's anchor count it (45 up to 135 degrees, 225 up to 315).
bool swapsSides(double rotation);
// The box a picture is shown in, as the interface speaks of it: centred where the turned frame
// is centred, with the frame's sides, swapped for a quarter turn.
HmmBox shownBox(const HmmFrame& frame);
// The frame that shows the picture in that box under that turn.
HmmFrame frameFor(const HmmBox& shown, double rotation);

// Calc's RotateAngle (counter-clockwise hundredths of a degree) and clockwise degrees.
double clockwiseDegrees(int rotateAngle);
int rotateAngle(double clockwiseDegrees);

} // namespace tamblor::engine::calc
