#pragma once

#include <QString>

#include <sys/types.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamblor::folderscan {

// A folder as the file system knows it, whatever path reached it.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator<(const FolderIdentity& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

// One entry of a folder, examined once.
struct ListedEntry {
    enum class Kind : unsigned char { Folder, File, Other };

    // Where the name's bytes lie in the listing's names.
    quint32 offset = 0;
    quint32 length = 0;
    // The name is plain ASCII, so its bytes are its text letter for letter.
    bool ascii = true;
    // False when the name's bytes are not valid UTF-8, so no path text can name the entry.
    bool representable = true;
    // Where the entry leads, following symbolic links; File is a regular file that can be reached.
    Kind kind = Kind::Other;
    // A hidden file that is otherwise plain and writable (attribute value 34).
    bool hiddenPlain = false;
    // A symbolic link to a folder, and the folder it leads to.
    bool linkedFolder = false;
    FolderIdentity target;
};

// A folder's entries in the folder's own order, read with one pass over the folder. The names are
// kept as the folder's bytes, all in one block: most are never shown, and a walk lists thousands
// of names for each one it keeps as text.
struct FolderListing {
    // The errno of a failed open or read; 0 when the listing is complete.
    int error = 0;
    std::vector<ListedEntry> entries;
    std::string names;
    // The folder itself; unset when it could not be opened.
    std::optional<FolderIdentity> identity;

    QByteArrayView bytesOf(const ListedEntry& entry) const {
        return {names.data() + entry.offset, qsizetype(entry.length)};
    }
    // The name as text (for a name that is not representable, with replacement characters).
    QString nameOf(const ListedEntry& entry) const;
};

// Reads a folder. Entries are examined relative to the open folder, and only those whose type the
// folder does not tell (links, hidden files, file systems without types) need a status of their
// own. Nothing but folders is ever opened.
FolderListing readFolder(const QString& folder);

// What a folder walk read, kept for the file pass that follows it, so that each folder is read
// once. The walk reads folders level by level in the very order of the folder list it returns,
// so the file pass finds each listing at the front; a folder without one is read afresh. A folder
// that changes in between shows the state of its first reading.
class FolderCache {
public:
    void store(const QString& folder, FolderListing listing) {
        m_listings.emplace_back(folder, std::move(listing));
    }
    // True when the next listing given out is folder's (without trailing "/").
    bool holds(const QString& folder) const {
        return !m_listings.empty() && m_listings.front().first == folder;
    }
    // The stored listing of folder (without trailing "/"), given out once.
    std::optional<FolderListing> take(const QString& folder) {
        if (m_listings.empty() || m_listings.front().first != folder)
            return std::nullopt;
        FolderListing listing = std::move(m_listings.front().second);
        m_listings.pop_front();
        return listing;
    }

private:
    std::deque<std::pair<QString, FolderListing>> m_listings;
};

} // namespace tamblor::folderscan
