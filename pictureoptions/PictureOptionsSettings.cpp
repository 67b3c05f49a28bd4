/*
 * Maps PictureOptions to and from the settings store's text values, one key per option. Reading
 * goes through small helpers that each accept only a well-formed value and otherwise return the
 * default-constructed PictureOptions' value, so stray text never fails a read. Writing builds the
 * full key and text list once and hands it to the store in one write. The written forms are the
 * ones the readers accept, so a write followed by a read gives back the same options.
 */
#include "pictureoptions/PictureOptionsSettings.h"

#include "platform/SettingsStore.h"

#include <array>
#include <utility>

namespace tamblor::pictureoptions {

using platform::SettingKey;
using platform::SettingsStore;

namespace {

// The stored words of each choice, in the order of its enum.
constexpr std::array<const char*, 4> kSizeModes{"natural", "width", "height", "fit"};
constexpr std::array<const char*, 3> kPlacements{"stacked", "right", "below"};
constexpr std::array<const char*, 3> kCaptions{"none", "right", "below"};

// Compares the trimmed text case-insensitively with each word and returns the matching index as
// the enum value, so "Fit" reads as SizeMode::Fit; empty or unknown text gives fallback.
template <typename Enum, std::size_t N>
Enum readChoice(SettingsStore& settings, SettingKey key, const std::array<const char*, N>& words,
                Enum fallback) {
    const QString text = settings.read(key).trimmed();
    for (std::size_t i = 0; i < N; ++i) {
        if (text.compare(QLatin1String(words[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Enum>(i);
    }
    return fallback;
}

// Indexes the word table by the enum's numeric value, the inverse of readChoice.
template <typename Enum, std::size_t N>
QString choiceText(const std::array<const char*, N>& words, Enum value) {
    return QLatin1String(words[static_cast<std::size_t>(value)]);
}

// Only the exact texts 1 and 0 count; "true", "yes" or empty text keep fallback.
bool readFlag(SettingsStore& settings, SettingKey key, bool fallback) {
    const QString text = settings.read(key).trimmed();
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return fallback;
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Bounds are inclusive: with low 1 and high 100, "100" is kept, while "101", "abc" and empty text
// give fallback.
int readNumber(SettingsStore& settings, SettingKey key, int low, int high, int fallback) {
    bool ok = false;
    const int value = settings.read(key).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

// A bare number is taken in the display unit, so "6" reads as 6in when that unit is inches; a
// length stored with its suffix keeps its own unit, and unreadable or negative text gives
// fallback.
Length readLength(SettingsStore& settings, SettingKey key, LengthUnit unit, Length fallback) {
    return Length::parse(settings.read(key), unit).value_or(fallback);
}

// A column's letters, "A" to "XFD".
QString readColumn(SettingsStore& settings, SettingKey key, const QString& fallback) {
    const QString text = settings.read(key).trimmed().toUpper();
    if (text.isEmpty() || text.size() > 3)
        return fallback;
    for (QChar c : text) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return fallback;
    }
    return text;
}

} // namespace

PictureOptions readPictureOptions(SettingsStore& settings, const QLocale& locale) {
    const PictureOptions defaults;
    PictureOptions options;
    // The display unit is read first because the length readers below use it for bare numbers;
    // with no readable suffix stored, the locale decides.
    options.displayUnit = unitFromSuffix(settings.read(SettingKey::LengthUnit).trimmed())
                              .value_or(defaultUnitFor(locale));
    const LengthUnit unit = options.displayUnit;

    SizeOptions& size = options.size;
    size.mode = readChoice(settings, SettingKey::PictureSize, kSizeModes, defaults.size.mode);
    size.width = readLength(settings, SettingKey::PictureWidth, unit, defaults.size.width);
    size.height = readLength(settings, SettingKey::PictureHeight, unit, defaults.size.height);
    size.enlarge = readFlag(settings, SettingKey::Enlarge, defaults.size.enlarge);
    options.upright = readFlag(settings, SettingKey::Upright, defaults.upright);

    ShrinkOptions& shrink = options.shrink;
    shrink.enabled = readFlag(settings, SettingKey::Shrink, defaults.shrink.enabled);
    shrink.maxPixels =
        readNumber(settings, SettingKey::MaxPixels, 16, 65535, defaults.shrink.maxPixels);
    shrink.quality = readNumber(settings, SettingKey::JpegQuality, 1, 100, defaults.shrink.quality);

    LayoutOptions& layout = options.layout;
    // Kept as stored, only trimmed and upper-cased; empty text means the active cell.
    layout.startCell = settings.read(SettingKey::StartCell).trimmed().toUpper();
    layout.intoFile =
        readChoice(settings, SettingKey::FilePlacement, kPlacements, defaults.layout.intoFile);
    layout.wrap = readNumber(settings, SettingKey::Wrap, 0, 16384, defaults.layout.wrap);
    layout.gap = readLength(settings, SettingKey::Gap, unit, defaults.layout.gap);
    layout.cellPerPicture =
        readFlag(settings, SettingKey::CellPerPicture, defaults.layout.cellPerPicture);
    layout.caption = readChoice(settings, SettingKey::Caption, kCaptions, defaults.layout.caption);
    layout.captionLink = readFlag(settings, SettingKey::CaptionLink, defaults.layout.captionLink);
    // Only "tidy" turns this on; "asis", which is written for off, and any other text leave it
    // off.
    layout.tidySheetNames = settings.read(SettingKey::SheetNames)
                                .trimmed()
                                .compare(QLatin1String("tidy"), Qt::CaseInsensitive) == 0;

    MatchOptions& match = options.match;
    match.enabled = readFlag(settings, SettingKey::Match, defaults.match.enabled);
    match.sheet = settings.read(SettingKey::MatchSheet).trimmed();
    match.nameColumn = readColumn(settings, SettingKey::MatchNameColumn, defaults.match.nameColumn);
    // Rows from 1 to 1048576 are kept; anything else gives the default row 2.
    match.firstRow =
        readNumber(settings, SettingKey::MatchFirstRow, 1, 1048576, defaults.match.firstRow);
    match.pictureColumn =
        readColumn(settings, SettingKey::MatchPictureColumn, defaults.match.pictureColumn);
    return options;
}

// The list comes from pictureOptionsValues, so the written keys and their order match that list.
void writePictureOptions(SettingsStore& settings, const PictureOptions& options) {
    settings.write(pictureOptionsValues(options));
}

// Each value is in the form its reader accepts: flags as 1 or 0, choices as their table word,
// lengths with their unit suffix, numbers in decimal.
QList<QPair<SettingKey, QString>> pictureOptionsValues(const PictureOptions& options) {
    const SizeOptions& size = options.size;
    const ShrinkOptions& shrink = options.shrink;
    const LayoutOptions& layout = options.layout;
    const MatchOptions& match = options.match;
    return {
        {SettingKey::LengthUnit, unitSuffix(options.displayUnit)},
        {SettingKey::PictureSize, choiceText(kSizeModes, size.mode)},
        {SettingKey::PictureWidth, size.width.text()},
        {SettingKey::PictureHeight, size.height.text()},
        {SettingKey::Enlarge, flagText(size.enlarge)},
        {SettingKey::Upright, flagText(options.upright)},
        {SettingKey::Shrink, flagText(shrink.enabled)},
        {SettingKey::MaxPixels, QString::number(shrink.maxPixels)},
        {SettingKey::JpegQuality, QString::number(shrink.quality)},
        {SettingKey::StartCell, layout.startCell},
        {SettingKey::FilePlacement, choiceText(kPlacements, layout.intoFile)},
        {SettingKey::Wrap, QString::number(layout.wrap)},
        {SettingKey::Gap, layout.gap.text()},
        {SettingKey::CellPerPicture, flagText(layout.cellPerPicture)},
        {SettingKey::Caption, choiceText(kCaptions, layout.caption)},
        {SettingKey::CaptionLink, flagText(layout.captionLink)},
        {SettingKey::SheetNames,
         layout.tidySheetNames ? QStringLiteral("tidy") : QStringLiteral("asis")},
        {SettingKey::Match, flagText(match.enabled)},
        {SettingKey::MatchSheet, match.sheet},
        {SettingKey::MatchNameColumn, match.nameColumn},
        {SettingKey::MatchFirstRow, QString::number(match.firstRow)},
        {SettingKey::MatchPictureColumn, match.pictureColumn},
    };
}

} // namespace tamblor::pictureoptions
