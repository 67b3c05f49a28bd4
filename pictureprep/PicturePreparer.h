#pragma once

#include "pictureoptions/PictureOptions.h"

#include <QString>

namespace tamblor::pictureprep {

// Which application reads the prepared files.
enum class PictureReader {
    Package, // the built-in application and the workbook file: PNG, JPEG, GIF, BMP, TIFF, SVG, ...
    Calc,    // LibreOffice Calc, which reads WebP and SVG itself
};

// The file a run inserts for a picture, with what the run needs to show it as the original.
struct PreparedPicture {
    QString path;      // the file to insert: the original, or a copy in the private folder
    bool copy = false; // path is a copy made here
    // The original's natural size in points (pixels and resolution, as the sheet would show it);
    // 0 when this preparation does not know it (a format it leaves to the application).
    double widthPoints = 0.0;
    double heightPoints = 0.0;
    // The original's Exif orientation (1..8); a JPEG copy carries it in its own Exif block.
    int orientation = 1;
    // Why no copy was made when one was needed (the original is inserted, and refused).
    QString problem;
};

// Turns a picture file into the file to insert: the original when it can go in as it is, else a
// copy in `folder` (which must exist and be private to the run) — smaller when the options ask
// for it, and in a format every reader of the saved file shows when the original's is not one.
// The original file is only read. Safe to call from several threads at once.
class PicturePreparer {
public:
    PicturePreparer(const pictureoptions::ShrinkOptions& shrink, const QString& folder,
                    PictureReader reader);
    // `index` makes the copy's name unique within the folder.
    PreparedPicture prepare(const QString& path, int index) const;

private:
    QString copyPathFor(const QString& path, int index, const char* extension) const;

    pictureoptions::ShrinkOptions m_shrink;
    QString m_folder;
    PictureReader m_reader;
};

} // namespace tamblor::pictureprep
