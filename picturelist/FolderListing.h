#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace tamblor::picturelist {

// One entry of a folder, examined once.
struct ListedEntry {
    enum class Kind { Folder, File, Other };

    QString name;
    // False when the name's bytes are not valid UTF-8, so no path text can name the entry.
    bool representable = true;
    // Where the entry leads, following symbolic links; File is a regular file that can be reached.
    Kind kind = Kind::Other;
    // A hidden file that is otherwise plain and writable (attribute value 34).
    bool hiddenPlain = false;
};

// A folder's entries in the folder's own order, read with one pass over the folder.
struct FolderListing {
    // The errno of a failed open or read; 0 when the listing is complete.
    int error = 0;
    std::vector<ListedEntry> entries;
};

// Reads a folder. Entries are examined relative to the open folder, and only those whose type the
// folder does not tell (links, hidden files, file systems without types) need a status of their
// own. Nothing but folders is ever opened.
FolderListing readFolder(const QString& folder);

// What a folder walk learnt, kept for the file pass that follows it, so that each folder is read
// once. A folder that changes in between shows the state of its first reading.
class FolderCache {
public:
    void store(const QString& folder, FolderListing listing) {
        m_listings.emplace(folder, std::move(listing));
    }
    // The stored listing of folder (without trailing "/"), given out once.
    std::optional<FolderListing> take(const QString& folder) {
        auto it = m_listings.find(folder);
        if (it == m_listings.end())
            return std::nullopt;
        FolderListing listing = std::move(it->second);
        m_listings.erase(it);
        return listing;
    }

private:
    struct Hash {
        size_t operator()(const QString& text) const { return qHash(text); }
    };
    // Node-based, so a growing walk never moves the listings it holds.
    std::unordered_map<QString, FolderListing, Hash> m_listings;
};

} // namespace tamblor::picturelist
