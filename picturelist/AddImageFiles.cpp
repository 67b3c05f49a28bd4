/*
 * Builds the picture filter and extension list for the open dialog and appends the files picked in
 * it to the picture list. kImageExtensions drives both imageFileFilter and imageFileExtensions, so
 * they share one order. split cuts a path at its last '/'. selectionBufferLength uses split to
 * check whether a selection fits the dialog's buffer before addImageFiles appends anything.
 */
#include "picturelist/AddImageFiles.h"

#include "folderscan/CollapseSeparators.h"
#include "picturelist/PictureListModel.h"

#include "guard/Guard.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"

#include <array>

namespace tamblor::picturelist {

namespace {

// The long-standing 23 first, in their order; then today's photo and drawing formats, which a run
// stores as JPEG or PNG copies where the application cannot show them as they are.
constexpr std::array<const char*, 28> kImageExtensions{
    "emf", "wmf",  "jpg", "jpeg", "jfif", "jpe",  "png",  "bmp",  "dib", "rle",
    "bmz", "gif",  "gfa", "emz",  "wmz",  "pcz",  "tif",  "tiff", "cgm", "eps",
    "pct", "pict", "wpg", "heic", "heif", "avif", "webp", "svg"};

struct SplitPath {
    QString folder;
    QString name;
};

// The folder as a file dialog reports it (no trailing "/" but for the root) and the name.
SplitPath split(const QString& path) {
    // With no '/', the folder is empty and the whole path is the name. A slash at 0 is the root:
    // "/a.jpg" gives "/" and "a.jpg", while "/p/a.jpg" gives "/p" and "a.jpg".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

} // namespace

QString imageFileFilter() {
    QStringList patterns;
    for (const char* extension : kImageExtensions)
        patterns.append(QStringLiteral("*.") + QLatin1String(extension));
    return QStringLiteral("All Pictures (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList imageFileExtensions() {
    QStringList extensions;
    for (const char* extension : kImageExtensions)
        extensions.append(QLatin1String(extension));
    return extensions;
}

qsizetype selectionBufferLength(const QStringList& files) {
    if (files.isEmpty())
        return 0;
    // Only the first file's folder is counted. For "/p/a.jpg" and "/p/bb.png" this is 2+1, then
    // 5+1 and 6+1, then the final 1, giving 17.
    qsizetype length = split(files.first()).folder.size() + 1;
    for (const QString& file : files)
        length += split(file).name.size() + 1;
    return length + 1;
}

void addImageFiles(PictureListModel& list, platform::DialogService& dialogs,
                   platform::SettingsStore& settings, platform::MessageBoxService& boxes) {
    guard::Guard g(guard::GuardedProcedure::PushButton1Click, boxes);
    QStringList files;
    g.line(100, [&] {
        files = dialogs.openFiles(
            QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"), imageFileFilter(),
            true, settings.read(platform::SettingKey::ImageFolder));
    });
    // A selection the dialog's buffer cannot hold adds nothing.
    if (selectionBufferLength(files) > AddFilesDialog::kBufferCharacters) {
        boxes.ok(QStringLiteral("You've selected too many files to add.\r\rPlease try adding via "
                                "the \"Add All\" button."));
        return;
    }
    // Reached after the size test; an empty selection needs 0 characters, so it always passes that
    // test.
    if (g.test(102, [&] { return files.isEmpty(); }))
        return;
    // The first file's folder becomes the dialog's next start folder, including across starts.
    g.line(103,
           [&] { settings.write(platform::SettingKey::ImageFolder, split(files.first()).folder); });
    if (g.test(104, [&] { return files.size() == 1; })) {
        g.line(106, [&] { list.append(files.first()); });
        return;
    }
    for (const QString& file : std::as_const(files)) {
        g.line(108, [&] {
            // Each of several files is rebuilt from its folder and name before it is appended.
            const SplitPath parts = split(file);
            list.append(
                folderscan::CollapseSeparators(parts.folder + QLatin1Char('/') + parts.name));
        });
    }
}

} // namespace tamblor::picturelist
