/*
 * Start-up helpers: the message-box title, parsing of stored options, the occasional home-page
 * visit, image reading limited to one format with a fallback, and cursor loading. loadCursorFile
 * checks the cursor header itself, then decodes the image through readImageOfFormat.
 */
#include "app/StartUp.h"

#include "platform/DesktopService.h"
#include "platform/RandomSource.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <stdexcept>

namespace tamblor::app {

QString applicationTitle(const QString& productName) {
    QString title = productName;
    if (!title.contains(QLatin1Char(' ')))
        return title;
    // A name with a space always loses at least its last word, so "Tamblor Image Inserter" becomes
    // "Tamblor Image". Cutting goes on only while the result is over 40 characters and still has a
    // space.
    do {
        const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
        title = space < 0 ? title : title.left(space);
    } while (title.size() > 40 && title.contains(QLatin1Char(' ')));
    return title;
}

bool parseStoredBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    if (!isNumber)
        throw std::invalid_argument(
            QStringLiteral("Type mismatch: the stored value \"%1\" is not a boolean.")
                .arg(text)
                .toStdString());
    return number != 0.0;
}

QString homePage() {
    return QStringLiteral(TAMBLOR_HOME_PAGE);
}

void homePageChance(platform::RandomSource& random, platform::DesktopService& desktop,
                    const QString& page) {
    random.seedFromClock();
    // next() is scaled by 100, truncated and shifted by one. Only a draw of exactly 7 opens the
    // page, which is one value in 1 to 100 when next() stays below 1.
    const int drawn = static_cast<int>(random.next() * 100) + 1;
    if (drawn == 7 && !page.isEmpty())
        desktop.openUrl(page);
}

QImage readImageOfFormat(QIODevice& device, const char* format, QString* error) {
    const qint64 start = device.pos();
    QImageReader only(&device, format);
    only.setAutoDetectImageFormat(false);
    QImage image = only.read();
    if (image.isNull()) {
        // The first reader may have consumed bytes, so the second starts again where the first
        // did.
        device.seek(start);
        QImageReader guessing(&device, format);
        image = guessing.read();
        if (error)
            *error = guessing.errorString();
    }
    return image;
}

QImage readImageOfFormat(const QString& path, const char* format) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return readImageOfFormat(file, format);
}

QCursor loadCursorFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("The pointer file %1 cannot be read.").arg(path).toStdString());
    // Six bytes of directory header plus the first 16-byte entry, which puts the hot spot at file
    // offsets 10 and 12.
    const QByteArray header = file.read(22);
    // A cursor directory: reserved 0, type 2, then entries whose planes and bit-count fields
    // hold the hot spot.
    const auto u16 = [&](int at) {
        return static_cast<int>(static_cast<uchar>(header[at]) |
                                (static_cast<uchar>(header[at + 1]) << 8));
    };
    if (header.size() < 22 || u16(0) != 0 || u16(2) != 2 || u16(4) < 1)
        throw std::runtime_error(
            QStringLiteral("The pointer file %1 is not a cursor.").arg(path).toStdString());
    // Rewinds past the 22 header bytes so the ico reader sees the whole file.
    file.seek(0);
    QString error;
    const QImage image = readImageOfFormat(file, "ico", &error);
    if (image.isNull())
        throw std::runtime_error(QStringLiteral("The pointer file %1 cannot be read: %2")
                                     .arg(path, error)
                                     .toStdString());
    return QCursor(QPixmap::fromImage(image), u16(10), u16(12));
}

} // namespace tamblor::app
