#pragma once

// Column widths as the package writes them: characters of the default font's maximum digit
// width (7 px for the standard 11 pt font) including 5 px of cell padding.
namespace tamblor::sheets::columnwidth {

double toPoints(double fileWidth);
double fromPoints(double points);
// The default width when a sheet states only its base width in characters (default 8): the
// padded width rounded up to a multiple of 8 px.
double pointsFromBaseWidth(double baseCharacters);

} // namespace tamblor::sheets::columnwidth
