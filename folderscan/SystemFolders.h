#pragma once

#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <vector>

namespace tamblor::folderscan {

// Folders of the desktop that folder scans leave out with everything below them, as Windows
// keeps its scans out of the recycle bin and caches by marking them hidden and system: here
// they count as hidden system folders (attribute value 22, or 1046 reached through a link).
class SystemFolders {
public:
    SystemFolders() = default;
    // Looks the folders up now, so a scan sees them as they are when it starts; a folder that
    // does not exist is ignored.
    explicit SystemFolders(const QStringList& paths);

    // The desktop's Trash ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash) and its cache
    // with the thumbnails ($XDG_CACHE_HOME, by default ~/.cache).
    static QStringList ofDesktop();

    // True when the folder entry of that name, leading to target, is one of the folders. Only an
    // entry with a folder's own name is looked at, so a scan pays nothing for other names.
    bool contains(const QString& name, const struct stat& target) const;
    bool mayBe(QStringView name) const;

private:
    struct Folder {
        QString name;
        dev_t device;
        ino_t inode;
    };
    std::vector<Folder> m_folders;
};

} // namespace tamblor::folderscan
