#pragma once

#include <QString>
#include <optional>

class QLocale;

namespace tamblor::pictureoptions {

// The units a user may give lengths in; pixels are 96 to the inch, as on screen.
enum class LengthUnit { Centimetre, Millimetre, Inch, Point, Pixel };

// A length as the user gave it: its number in its own unit, so it reads back as typed.
struct Length {
    double value = 0.0;
    LengthUnit unit = LengthUnit::Point;

    double points() const;
    // The same length in another unit.
    Length in(LengthUnit other) const;
    // "6cm", "2.5in", "200px": the form parse() reads and the settings store keep.
    QString text() const;
    // A number followed by a unit suffix (cm, mm, in, pt, px; spaces allowed between), or a bare
    // number in fallbackUnit. Negative, non-finite or unit-less text without a fallback: nothing.
    static std::optional<Length> parse(const QString& text,
                                       std::optional<LengthUnit> fallbackUnit = std::nullopt);

    friend bool operator==(const Length&, const Length&) = default;
};

// "cm", "mm", "in", "pt", "px".
QString unitSuffix(LengthUnit unit);
std::optional<LengthUnit> unitFromSuffix(const QString& suffix);
// The unit a user of this locale measures in: inches in the United States, centimetres elsewhere.
LengthUnit defaultUnitFor(const QLocale& locale);

} // namespace tamblor::pictureoptions
