#pragma once

#include <QString>

#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace tamblor::folderscan {

// Reads one folder's entries with POSIX calls; entries are examined relative to the open folder,
// so a long walk never resolves whole paths again. Opening never blocks: only folders are opened.
class FolderReader {
public:
    struct Entry {
        QString name;
        // The name's bytes as stored in the folder.
        QByteArray bytes;
        // False when the name's bytes are not valid UTF-8, so no path text can name the entry.
        bool representable = true;
        // The entry's own type as the folder reports it (DT_*), DT_UNKNOWN when it does not say.
        unsigned char type = DT_UNKNOWN;
    };

    explicit FolderReader(const QString& folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    // The errno of a failed open or read; 0 when all went well.
    int error() const { return m_error; }
    // The next entry other than "." and "..", or nothing at the end or on a read error.
    std::optional<Entry> next();
    // True when entries of the folder can be reached (search permission).
    bool searchable() const;
    // Status of the folder itself.
    std::optional<struct stat> ownStatus() const;
    // Status of an entry, following symbolic links when follow is true.
    std::optional<struct stat> status(const Entry& entry, bool follow) const;

    static QString decodeName(const char* bytes, bool* representable);

private:
    DIR* m_dir = nullptr;
    int m_error = 0;
};

} // namespace tamblor::folderscan
