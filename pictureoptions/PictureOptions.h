#pragma once

#include "pictureoptions/Length.h"

#include <QString>
#include <optional>

namespace tamblor::pictureoptions {

// How big a picture is shown. The aspect ratio is always kept.
enum class SizeMode {
    Natural, // as the file says: its pixels at its resolution
    Width,   // the given width
    Height,  // the given height
    Fit,     // inside the given width x height
};

struct SizeOptions {
    SizeMode mode = SizeMode::Natural;
    Length width{6.0, LengthUnit::Centimetre};
    Length height{4.0, LengthUnit::Centimetre};
    // Pictures smaller than the size are made larger only when this is on.
    bool enlarge = false;

    friend bool operator==(const SizeOptions&, const SizeOptions&) = default;
};

// Stored pictures made smaller: larger ones are kept as a scaled copy; the size in the sheet is
// the one the picture would have had anyway.
struct ShrinkOptions {
    bool enabled = false;
    int maxPixels = 1600; // on the long side
    int quality = 85;     // JPEG quality of the copies

    friend bool operator==(const ShrinkOptions&, const ShrinkOptions&) = default;
};

// How a run into an existing workbook places its pictures.
enum class FilePlacement { Stacked, Right, Below };

enum class CaptionPlace { None, Right, Below };

struct LayoutOptions {
    // The first picture's top-left cell, "B3"; empty: the active cell.
    QString startCell;
    FilePlacement intoFile = FilePlacement::Stacked;
    // Pictures in a row (to the right) or a column (below) before a new one starts; 0: no limit.
    int wrap = 0;
    Length gap{0.0, LengthUnit::Point};
    // Each picture at the top-left of its own cell, the cells grown to hold it, the picture
    // moving and sizing with its cell.
    bool cellPerPicture = false;
    CaptionPlace caption = CaptionPlace::None;
    bool captionLink = false;
    // One sheet per file: named after the file without its extension, repeats numbered.
    bool tidySheetNames = false;

    friend bool operator==(const LayoutOptions&, const LayoutOptions&) = default;
};

// Pictures matched to the names in a column of an existing workbook.
struct MatchOptions {
    bool enabled = false;
    QString sheet; // empty: the active sheet
    QString nameColumn = QStringLiteral("A");
    int firstRow = 2;
    QString pictureColumn = QStringLiteral("B");

    friend bool operator==(const MatchOptions&, const MatchOptions&) = default;
};

// Every choice beyond the main window's own options. Default-constructed, a run does what it
// always did, except that photos are turned upright.
struct PictureOptions {
    SizeOptions size;
    // The EXIF orientation honoured: the picture shown as the camera meant it.
    bool upright = true;
    ShrinkOptions shrink;
    LayoutOptions layout;
    MatchOptions match;
    // The unit the options window shows lengths in.
    LengthUnit displayUnit = LengthUnit::Centimetre;

    friend bool operator==(const PictureOptions&, const PictureOptions&) = default;
};

// The command line's size: "natural", "WxH" (fit inside), "wW", "hH", each length with a unit
// suffix ("6x4cm": a unit after the last number applies to both). Nothing when malformed.
std::optional<SizeOptions> parseSizeText(const QString& sizeText, bool enlarge = false);

} // namespace tamblor::pictureoptions
