/*
 * Finds LibreOffice's lock file beside a workbook and reads the profile URL from its last field.
 */
#include "engine/calc/LockFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tamblor::engine::calc {

namespace {

// A lock file is one short line; anything longer is not one.
constexpr qint64 kMaxLockSize = 4096;

} // namespace

QString lockFileOf(const QString& workbook) {
    const QFileInfo file(workbook);
    // For /data/Book.ods this gives /data/.~lock.Book.ods#.
    return file.absoluteDir().filePath(QStringLiteral(".~lock.%1#").arg(file.fileName()));
}

QString lockOwnerProfile(const QString& lockFile) {
    QFile lock(lockFile);
    if (!lock.open(QIODevice::ReadOnly))
        return {};
    QString url =
        QString::fromUtf8(lock.read(kMaxLockSize)).trimmed().section(QLatin1Char(','), -1);
    if (url.endsWith(QLatin1Char(';')))
        url.chop(1);
    const QUrl parsed(url);
    // A URL that is not a local file gives an empty result.
    return parsed.isLocalFile() ? QFileInfo(parsed.toLocalFile()).absoluteFilePath() : QString();
}

} // namespace tamblor::engine::calc
