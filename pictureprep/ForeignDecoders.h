#pragma once

#include <QImage>
#include <QString>

namespace tamblor::pictureprep {

// A picture decoded by its format's own library, upright as its file says it is shown.
struct ForeignPicture {
    QImage image; // empty when the file could not be decoded
    // The natural size in points its header gives (pixels at 96 per inch).
    double widthPoints = 0.0;
    double heightPoints = 0.0;
    QString problem; // why it could not be decoded
};

ForeignPicture decodeHeic(const QString& path);
ForeignPicture decodeAvif(const QString& path);
ForeignPicture decodeWebp(const QByteArray& bytes);

} // namespace tamblor::pictureprep
