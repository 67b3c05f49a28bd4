#pragma once

#include <QCursor>
#include <QImage>
#include <QString>
#include <optional>

class QIODevice;

namespace tamblor::platform {
class DesktopService;
class RandomSource;
} // namespace tamblor::platform

namespace tamblor::app {

inline constexpr char kProductName[] = "Tamblor";

// The maker's web page as the build sets it; empty when the build names none.
QString homePage();

// The program-wide caption of message boxes: the product name cut at its last space until it
// is at most 40 characters long. A one-word name is its own title.
QString applicationTitle(const QString& productName);

// A stored option: "True"/"False" in any letter case, or a number (non-zero is true). Anything
// else throws.
bool parseStoredBoolean(const QString& text);

// Opens the home page once in a hundred starts; nothing opens without a home page.
void homePageChance(platform::RandomSource& random, platform::DesktopService& desktop,
                    const QString& page);

// Reads an image file of a known format. Only that format's reader is asked first, which spares
// Qt loading every image plugin to guess; a file it cannot read is read as Qt would guess it.
// A file that cannot be read either way gives a null image and the reader's reason in error.
QImage readImageOfFormat(QIODevice& device, const char* format, QString* error = nullptr);
QImage readImageOfFormat(const QString& path, const char* format);

// Loads a .cur pointer file with its hot spot; throws when the file cannot be read as one.
QCursor loadCursorFile(const QString& path);

} // namespace tamblor::app
