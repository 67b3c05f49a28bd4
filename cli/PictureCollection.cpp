/*
 * Turns command-line paths into picture files, in the order given. Each path is checked with stat.
 * Files are taken directly, and folders are walked by the folder scan with its own cache, then
 * filtered by extension. Anything else becomes a problem line.
 */
#include "cli/PictureCollection.h"

#include "folderscan/AddFolder.h"
#include "folderscan/FolderListing.h"
#include "picturelist/AddImageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tamblor::cli {

namespace AddFolder = folderscan::AddFolder;

namespace {

// The folder scan's own pattern for one extension; several are matched one by one.
class ExtensionFilter {
public:
    explicit ExtensionFilter(const QStringList& extensions)
        : m_extensions(extensions.isEmpty() ? picturelist::imageFileExtensions() : extensions) {}

    // With one extension, the listing pattern does the filtering and accepts passes everything.
    // With several, the listing asks for "*.*" and accepts tests each extension in turn; for jpg
    // and png, "a.png" matches the second.
    QString listingPattern() const {
        return m_extensions.size() == 1 ? QStringLiteral("*.") + m_extensions.first()
                                        : QStringLiteral("*.*");
    }
    bool accepts(const QString& path) const {
        if (m_extensions.size() == 1)
            return true;
        // Only the name after the last '/' is matched; with no '/', lastIndexOf gives -1 and the
        // whole path is used.
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        for (const QString& extension : m_extensions) {
            if (AddFolder::matchesPattern(name, QStringLiteral("*.") + extension))
                return true;
        }
        return false;
    }

private:
    QStringList m_extensions;
};

void scanFolder(const QString& folder, const ExtensionFilter& filter,
                platform::MessageBoxService& boxes, QStringList& into) {
    folderscan::FolderCache cache;
    // The scan works on folder entries ending in '/' and fills in the list that is then walked.
    // chopped(1) removes that '/' again before listing.
    QStringList folders{folder + QLatin1Char('/')};
    // A scan from the command line has no window to give turns to.
    AddFolder::GetSubDirectories2016(
        folders, true, boxes, [] {}, &cache);
    const QString pattern = filter.listingPattern();
    for (const QString& entry : std::as_const(folders)) {
        for (const QString& path : AddFolder::imagePathsInFolder(entry.chopped(1), pattern, &cache))
            if (filter.accepts(path))
                into.append(path);
    }
}

// The path made absolute, without trailing "/" (the root stays "/"), links kept as given.
QString absolute(const QString& path) {
    QString result = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return result.isEmpty() ? QStringLiteral("/") : result;
}

} // namespace

CollectedPictures collectPictures(const QStringList& paths, const QStringList& extensions,
                                  platform::MessageBoxService& boxes) {
    const ExtensionFilter filter(extensions);
    CollectedPictures collected;
    for (const QString& path : paths) {
        struct stat info {};
        // stat follows links, so a link to a folder is scanned and a dangling link becomes a
        // problem carrying errno's text.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
            collected.problems.append(path + QStringLiteral(": ") +
                                      QString::fromLocal8Bit(std::strerror(errno)));
        } else if (S_ISDIR(info.st_mode)) {
            const QString folder = absolute(path);
            // The root is passed as an empty string, so adding '/' in scanFolder gives "/" rather
            // than "//".
            scanFolder(folder == QLatin1String("/") ? QString() : folder, filter, boxes,
                       collected.pictures);
        } else if (S_ISREG(info.st_mode)) {
            // A file named directly is kept whatever its extension; the filter applies only inside
            // folders.
            collected.pictures.append(absolute(path));
        } else {
            collected.problems.append(path + QStringLiteral(": not a file or folder"));
        }
    }
    return collected;
}

} // namespace tamblor::cli
