/*
 * Resolves each given path to its last name plus device and inode at construction. mayBe() screens
 * by name alone, and contains() also requires the same device and inode, so a folder elsewhere
 * with the same name does not match.
 */
#include "folderscan/SystemFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tamblor::folderscan {

SystemFolders::SystemFolders(const QStringList& paths) {
    for (const QString& path : paths) {
        // cleanPath drops trailing slashes, so the name after the last "/" is the folder's own
        // name.
        const QString clean = QDir::cleanPath(path);
        struct stat info {};
        // A path that does not exist or is not a folder is skipped, so later scans never test
        // against it.
        if (clean.isEmpty() || ::stat(QFile::encodeName(clean).constData(), &info) != 0 ||
            !S_ISDIR(info.st_mode))
            continue;
        m_folders.push_back(
            {clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1), info.st_dev, info.st_ino});
    }
}

QStringList SystemFolders::ofDesktop() {
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/Trash"),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
}

bool SystemFolders::mayBe(QStringView name) const {
    for (const Folder& f : m_folders) {
        if (f.name == name)
            return true;
    }
    return false;
}

bool SystemFolders::contains(const QString& name, const struct stat& target) const {
    for (const Folder& f : m_folders) {
        if (f.name == name && f.device == target.st_dev && f.inode == target.st_ino)
            return true;
    }
    return false;
}

} // namespace tamblor::folderscan
