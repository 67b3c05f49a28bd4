#pragma once

#include <QString>

#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace tamblor::folderscan {

// Reads one folder's entries with POSIX calls; entries are examined relative to the open folder,
// so a long walk never resolves whole paths again. Opening never blocks: only folders are opened.
// Names are handed out as the folder's bytes, so a caller turns into text only what it keeps.
class FolderReader {
public:
    struct Entry {
        // The name's bytes as stored in the folder, ending in a zero byte; valid until the next
        // call of next().
        const char* name = nullptr;
        qsizetype length = 0;
        // The entry's own type as the folder reports it (DT_*), DT_UNKNOWN when it does not say.
        unsigned char type = DT_UNKNOWN;
    };

    explicit FolderReader(const QString& folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return m_fd >= 0; }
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

    // A name's bytes as text; representable is false when they are not valid UTF-8.
    static QString decodeName(const char* bytes, qsizetype length, bool* representable);

private:
    int m_fd = -1;
    int m_error = 0;
    bool m_ended = false;
    // What the last read of the folder returned, and how far it has been handed out. The size is
    // the C library's own for folder streams: one read takes in a folder of a few hundred names.
    alignas(dirent64) char m_buffer[32768];
    size_t m_filled = 0;
    size_t m_at = 0;
};

} // namespace tamblor::folderscan
