/*
 * Turns the command line's size text into SizeOptions: the word natural, a w or h prefix before
 * one length, or two lengths around an x; anything else gives nothing.
 */
#include "pictureoptions/PictureOptions.h"

#include <QRegularExpression>

namespace tamblor::pictureoptions {

std::optional<SizeOptions> parseSizeText(const QString& sizeText, bool enlarge) {
    SizeOptions size;
    size.enlarge = enlarge;
    const QString text = sizeText.trimmed();
    // Natural keeps the default lengths; only the mode and the enlarge flag matter then.
    if (text.compare(QLatin1String("natural"), Qt::CaseInsensitive) == 0)
        return size;
    if (text.startsWith(QLatin1Char('w'), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1Char('h'), Qt::CaseInsensitive)) {
        // No fallback unit is given, so the length needs its suffix: "w6cm" reads, while "w6" and
        // "w0cm" give nothing.
        const auto length = Length::parse(text.mid(1));
        if (!length || length->value <= 0)
            return std::nullopt;
        const bool width = text.front().toLower() == QLatin1Char('w');
        size.mode = width ? SizeMode::Width : SizeMode::Height;
        (width ? size.width : size.height) = *length;
        return size;
    }
    // The "x" that parts the two lengths is the one before a number: "200pxx100px" is 200px by
    // 100px.
    static const QRegularExpression pair(QStringLiteral("^(.+?)\\s*[xX]\\s*([0-9.].*)$"));
    const auto match = pair.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The height is parsed first and must carry a unit; a bare width borrows it, so "6x4cm" is 6cm
    // by 4cm while "6cmx4" gives nothing.
    const auto height = Length::parse(match.captured(2));
    if (!height)
        return std::nullopt;
    const auto width = Length::parse(match.captured(1), height->unit);
    if (!width || width->value <= 0 || height->value <= 0)
        return std::nullopt;
    size.mode = SizeMode::Fit;
    size.width = *width;
    size.height = *height;
    return size;
}

} // namespace tamblor::pictureoptions
