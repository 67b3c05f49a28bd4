/*
 * Records the pictures in the program's Samples folder as one scrambled settings text, and later
 * loads them back into the picture list. firstRunSampleStep joins the folder's file paths with '|'
 * and stores the result scrambled under the Snapshot key. LoadSampleFiles reads that key,
 * unscrambles it, appends each path that exists and is not yet listed, then offers to open the
 * folder. Scrambling works on bytes, and the stored text holds one Latin-1 character per byte, so
 * UTF-8 paths come back whole.
 */
#include "help/SampleFiles.h"

#include "folderscan/AddFolder.h"
#include "guard/Guard.h"
#include "picturelist/PictureListModel.h"
#include "platform/DesktopService.h"
#include "platform/FileFound.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

namespace tamblor::help {

using platform::SettingKey;

namespace {
// Each character of a long record gives the window a chance to repaint.
void yieldToWindow() {
    QCoreApplication::processEvents();
}

QString bytesAsText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

// The stored text back into bytes; a character above 255 cannot come from scrambling and
// counts as "?".
QByteArray textAsBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(c.unicode() > 255 ? '?' : static_cast<char>(c.unicode()));
    return bytes;
}

// Adds the key bytes (direction +1) or subtracts them (-1) in turn, cycling through the key, and
// wraps each sum into 1..255. For example, c = 200 and k = 100 give 300 - 255 = 45, and
// unscrambling gives 45 - 100 = -55, plus 255, which is 200.
QByteArray scramble(const QByteArray& input, const QByteArray& key, int direction) {
    QByteArray out;
    out.reserve(input.size());
    qsizetype p = 0;
    for (const char byte : input) {
        const int c = static_cast<uchar>(byte);
        const int k = key.isEmpty() ? 0 : static_cast<uchar>(key.at(p));
        p = key.isEmpty() ? 0 : (p + 1) % key.size();
        int s = c + direction * k;
        if (s > 255)
            s -= 255;
        if (s < 1)
            s += 255;
        out.append(static_cast<char>(s));
        yieldToWindow();
    }
    return out;
}
} // namespace

QString ScrambleText(const QString& text, const QString& key) {
    return bytesAsText(scramble(text.toUtf8(), key.toUtf8(), +1));
}

QString UnscrambleText(const QString& text, const QString& key) {
    return QString::fromUtf8(scramble(textAsBytes(text), key.toUtf8(), -1));
}

bool IsInList(const picturelist::PictureListModel& list, const QString& text) {
    bool found = false;
    // Scans every entry; once a match is found, the short-circuit skips the remaining comparisons.
    for (const QString& entry : list.texts())
        found = found || entry == text;
    return found;
}

QString samplesFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/Samples");
}

void firstRunSampleStep(platform::SettingsStore& settings, const QString& programFolder) {
    const QStringList names = folderscan::AddFolder::ListFilesInFolder(samplesFolder(programFolder),
                                                                       QStringLiteral("*.*"));
    QString record;
    for (const QString& name : names)
        record += samplesFolder(programFolder) + QLatin1Char('/') + name + QLatin1Char('|');
    // Drops the separator after the last path; an empty folder leaves an empty record, which later
    // splits into no parts.
    if (!record.isEmpty())
        record.chop(1);
    settings.write(SettingKey::Snapshot, ScrambleText(record, QLatin1String(kSampleKey)));
}

void LoadSampleFiles(picturelist::PictureListModel& list, const SampleServices& services) {
    const QString stored = services.settings.read(SettingKey::Snapshot, QStringLiteral("False"));
    const QString record = UnscrambleText(stored, QLatin1String(kSampleKey));
    const QStringList parts = record.isEmpty() ? QStringList() : record.split(QLatin1Char('|'));
    for (const QString& path : parts) {
        // A recorded file that no longer exists, or one already in the list, is skipped.
        if (platform::FileFound(path) && !IsInList(list, path))
            list.append(path);
    }
    if (services.boxes.yesNo(QStringLiteral(
            "Would you like this software to open the folder where these sample files are "
            "stored (so that you can view them before working with them)?")))
        services.desktop.openFolder(samplesFolder(services.programFolder) + QLatin1Char('/'));
}

void loadSampleFilesGuarded(picturelist::PictureListModel& list, const SampleServices& services) {
    guard::Guard g(guard::GuardedProcedure::PushButton9Click, services.boxes);
    g.line(100, [&] { LoadSampleFiles(list, services); });
}

} // namespace tamblor::help
