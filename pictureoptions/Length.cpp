/*
 * Converts lengths between centimetres, millimetres, inches, points and pixels by way of points,
 * and reads and writes them as text such as "2.5cm". Every function looks its unit up in kUnits,
 * either by unit or by suffix.
 */
#include "pictureoptions/Length.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace tamblor::pictureoptions {

namespace {
struct UnitInfo {
    LengthUnit unit;
    const char* suffix;
    double points; // points in one unit
};

// Sizes in points at 72 per inch: 1 cm is 72 / 2.54, about 28.35 pt, and a pixel is taken as 1/96
// inch, or 0.75 pt.
constexpr std::array<UnitInfo, 5> kUnits{{
    {LengthUnit::Centimetre, "cm", 72.0 / 2.54},
    {LengthUnit::Millimetre, "mm", 72.0 / 25.4},
    {LengthUnit::Inch, "in", 72.0},
    {LengthUnit::Point, "pt", 1.0},
    {LengthUnit::Pixel, "px", 72.0 / 96.0},
}};

const UnitInfo& infoOf(LengthUnit unit) {
    for (const auto& info : kUnits) {
        if (info.unit == unit)
            return info;
    }
    return kUnits[3]; // unreachable: every unit has a row
}
} // namespace

double Length::points() const {
    return value * infoOf(unit).points;
}

Length Length::in(LengthUnit other) const {
    // Goes through points: 2.54 cm is 72 pt, which is 1 in.
    return other == unit ? *this : Length{points() / infoOf(other).points, other};
}

QString Length::text() const {
    return QString::number(value, 'g', 10) + QLatin1String(infoOf(unit).suffix);
}

std::optional<Length> Length::parse(const QString& text, std::optional<LengthUnit> fallbackUnit) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\s*([A-Za-z]*)\\s*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const QString suffix = match.captured(2);
    // With no suffix the fallback unit is used, and parsing fails if there is none; "3 MM" reads
    // as 3 mm because suffixes ignore case.
    std::optional<LengthUnit> unit = suffix.isEmpty() ? fallbackUnit : unitFromSuffix(suffix);
    if (!unit)
        return std::nullopt;
    return Length{value, *unit};
}

QString unitSuffix(LengthUnit unit) {
    return QLatin1String(infoOf(unit).suffix);
}

std::optional<LengthUnit> unitFromSuffix(const QString& suffix) {
    for (const auto& info : kUnits) {
        if (suffix.compare(QLatin1String(info.suffix), Qt::CaseInsensitive) == 0)
            return info.unit;
    }
    return std::nullopt;
}

LengthUnit defaultUnitFor(const QLocale& locale) {
    // Only the US customary system gives inches; the UK imperial system gets centimetres.
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? LengthUnit::Inch
                                                                   : LengthUnit::Centimetre;
}

} // namespace tamblor::pictureoptions
