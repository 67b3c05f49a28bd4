#include "folderscan/AddFolder.h"

#include "folderscan/CollapseSeparators.h"
#include "folderscan/FileAttributes.h"
#include "folderscan/FolderListing.h"
#include "folderscan/IsDirectory.h"
#include "folderscan/NaturalOrder.h"
#include "folderscan/SystemFolders.h"
#include "folderscan/VisitedFolders.h"

#include "guard/Guard.h"
#include "platform/StopRequest.h"

#include <QFile>
#include <QStringBuilder>

#include <algorithm>
#include <cerrno>

namespace tamblor::folderscan::AddFolder {

namespace {

enum class ListingOutcome { Complete, Unreadable, Failed };

// Permission denied and path not found drop a folder from the scan; other failures keep it.
ListingOutcome outcomeOf(int error) {
    switch (error) {
    case 0:
        return ListingOutcome::Complete;
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR:
        return ListingOutcome::Unreadable;
    default:
        return ListingOutcome::Failed;
    }
}

bool isSkippedSubfolderName(const QString& name, const ListedEntry& entry) {
    return name.size() >= ScanLimit::kMaxPath || !entry.representable ||
           HasUnsafeCharacters(name) || name.contains(QLatin1Char('?')) ||
           name == QLatin1String(".") || name == QLatin1String("..");
}

struct Subfolder {
    QString name;
    const ListedEntry* entry;
};

// The subfolders of a listing in name order.
std::vector<Subfolder> subfoldersOf(const FolderListing& listing) {
    std::vector<Subfolder> folders;
    for (const ListedEntry& entry : listing.entries) {
        if (entry.kind == ListedEntry::Kind::Folder)
            folders.push_back({listing.nameOf(entry), &entry});
    }
    std::sort(folders.begin(), folders.end(),
              [](const Subfolder& a, const Subfolder& b) { return naturalLess(a.name, b.name); });
    return folders;
}

// Appends the subfolders of folder (ending in "/") to found; returns how the listing ended.
// Failures here are handled locally and never reported.
// A link to a folder that the walk has already read (an ancestor, most often: a loop) is not
// followed; on Windows the hidden-system junction rule keeps walks out of such loops.
ListingOutcome appendSubfolders(const QString& folder, QStringList& found, const Yield& yield,
                                FolderCache* cache, VisitedFolders& visited) {
    try {
        FolderListing listing = readFolder(folder);
        const ListingOutcome outcome = outcomeOf(listing.error);
        if (listing.identity)
            visited.insert(*listing.identity);
        for (const Subfolder& subfolder : subfoldersOf(listing)) {
            yield();
            const ListedEntry& entry = *subfolder.entry;
            if (entry.linkedFolder && visited.contains(entry.target))
                continue;
            if (!isSkippedSubfolderName(subfolder.name, entry)) {
                found.append(folder % subfolder.name % QLatin1Char('/'));
            }
        }
        if (cache && outcome == ListingOutcome::Complete)
            cache->store(folder.chopped(1), std::move(listing));
        return outcome;
    } catch (...) {
        return ListingOutcome::Failed;
    }
}

bool isLeftOut(const QString& folder, const SystemFolders& system) {
    return !isRootFolder(folder) && isHiddenSystemFolder(folder, system);
}

// A folder list with what is known of each entry: 1 a folder, 0 not, -1 not yet asked. A walk
// learns it once per entry; a folder that vanishes later in the walk is found empty by the file
// pass.
struct FolderList {
    QStringList& paths;
    std::vector<signed char> known;

    explicit FolderList(QStringList& p) : paths(p), known(size_t(p.size()), -1) {}
    bool isDirectory(qsizetype k) {
        if (known[size_t(k)] < 0)
            known[size_t(k)] = IsDirectory(paths.at(k)) ? 1 : 0;
        return known[size_t(k)] == 1;
    }
    void removeAt(qsizetype k) {
        paths.removeAt(k);
        known.erase(known.begin() + k);
    }
    void append(const QString& path, signed char isDirectory) {
        paths.append(path);
        known.push_back(isDirectory);
    }
};

// What a walk carries down its levels.
struct WalkState {
    FolderCache* cache;
    VisitedFolders visited;
    const SystemFolders& system;
    const platform::StopRequest* stop;
    bool stopped() const { return stop && stop->requested(); }
};

void walk(FolderList& folders, bool recurse, platform::MessageBoxService& boxes, const Yield& yield,
          WalkState& state) {
    using guard::GuardedProcedure;
    guard::Guard g(GuardedProcedure::GetSubDirectories2016, boxes);
    QStringList foundPaths;
    FolderList found(foundPaths);
    for (qsizetype k = 0; k < folders.paths.size() && !state.stopped(); ++k) {
        const QString folder = folders.paths.at(k);
        if (g.test(102, [&] { return !folders.isDirectory(k); }))
            continue;
        if (g.test(104, [&] { return folder.size() >= ScanLimit::kMaxPath; }))
            continue;
        g.line(106, yield);
        if (g.test(108, [&] { return isLeftOut(folder, state.system); }))
            continue;
        const ListingOutcome outcome =
            appendSubfolders(folder, foundPaths, yield, state.cache, state.visited);
        // The listing has just found these to be folders; one that vanishes before its own turn
        // fails its listing and leaves the walk all the same.
        found.known.resize(size_t(foundPaths.size()), 1);
        if (outcome == ListingOutcome::Unreadable) {
            const qsizetype at = folders.paths.indexOf(folder);
            if (at >= 0) {
                folders.removeAt(at);
                if (at <= k)
                    --k;
            }
        }
    }
    if (!state.stopped() && g.test(110, [&] { return recurse && !foundPaths.isEmpty(); }))
        g.line(112, [&] { walk(found, true, boxes, yield, state); });
    for (qsizetype k = 0; k < foundPaths.size(); ++k) {
        if (!g.test(114, [&] { return found.isDirectory(k); }))
            continue;
        g.line(116, yield);
        if (g.test(118, [&] { return !isLeftOut(foundPaths.at(k), state.system); }))
            g.line(120, [&] { folders.append(foundPaths.at(k), 1); });
    }
}

} // namespace

void GetSubDirectories2016(QStringList& folders, bool recurse, platform::MessageBoxService& boxes,
                           const Yield& yield, FolderCache* cache, const SystemFolders* system,
                           const platform::StopRequest* stop) {
    FolderList list(folders);
    const SystemFolders none;
    WalkState state{cache, {}, system ? *system : none, stop};
    walk(list, recurse, boxes, yield, state);
}

namespace {

// A wildcard pattern, looked at once for the many names it is matched against.
class Wildcard {
public:
    explicit Wildcard(QStringView pattern) : m_pattern(pattern) {
        m_all = pattern == u"*.*";
        // The usual pattern, "*" and a plain ending ("*.jpg"), is matched as the name's ending.
        const QStringView ending = pattern.mid(1);
        m_plainEnding = pattern.startsWith(QLatin1Char('*')) &&
                        !ending.contains(QLatin1Char('*')) && !ending.contains(QLatin1Char('?'));
    }

    // A name given letter by letter, case folded.
    template <typename FoldedAt> bool matches(qsizetype size, FoldedAt foldedAt) const {
        if (m_all)
            return true;
        if (m_plainEnding)
            return endsWith(size, foldedAt);
        // Greedy match with one backtrack point: the last "*" seen.
        const QStringView pattern = m_pattern;
        qsizetype n = 0, p = 0, starP = -1, starN = 0;
        while (n < size) {
            if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
                starP = p++;
                starN = n;
            } else if (p < pattern.size() &&
                       (pattern[p] == QLatin1Char('?') || foldedCase(pattern[p]) == foldedAt(n))) {
                ++p;
                ++n;
            } else if (starP >= 0) {
                p = starP + 1;
                n = ++starN;
            } else {
                return false;
            }
        }
        while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
            ++p;
        return p == pattern.size();
    }
    bool matches(const QString& name) const {
        return matches(name.size(), [&name](qsizetype n) { return foldedCase(name[n]); });
    }
    // An ASCII name on its bytes: each byte is the letter it spells, so the match is the text's,
    // without making the text.
    bool matchesAscii(QByteArrayView name) const {
        return matches(name.size(),
                       [name](qsizetype n) { return foldedCase(QLatin1Char(name[n])); });
    }

private:
    template <typename FoldedAt> bool endsWith(qsizetype size, FoldedAt foldedAt) const {
        const QStringView ending = m_pattern.mid(1);
        if (size < ending.size())
            return false;
        for (qsizetype k = 0; k < ending.size(); ++k) {
            if (foldedCase(ending[k]) != foldedAt(size - ending.size() + k))
                return false;
        }
        return true;
    }

    QStringView m_pattern;
    bool m_all = false;
    bool m_plainEnding = false;
};

} // namespace

bool matchesPattern(const QString& name, const QString& pattern) {
    return Wildcard(pattern).matches(name);
}

std::vector<FoundFile> listFoundFiles(const QString& folder, const QString& pattern,
                                      FolderCache* cache) {
    std::optional<FolderListing> listing;
    if (cache)
        listing = cache->take(folder);
    if (!listing)
        listing = readFolder(folder);
    const Wildcard wildcard(pattern);
    std::vector<FoundFile> found;
    found.reserve(listing->entries.size());
    for (const ListedEntry& entry : listing->entries) {
        if (entry.kind != ListedEntry::Kind::File)
            continue;
        // Only the names that match become text.
        if (entry.ascii) {
            if (wildcard.matchesAscii(listing->bytesOf(entry)))
                found.push_back({listing->nameOf(entry), entry.hiddenPlain});
        } else if (QString name = listing->nameOf(entry); wildcard.matches(name)) {
            found.push_back({std::move(name), entry.hiddenPlain});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return naturalLess(a.name, b.name); });
    return found;
}

QStringList ListFilesInFolder(const QString& folder, const QString& pattern) {
    QStringList names;
    for (const FoundFile& file : listFoundFiles(folder, pattern))
        names.append(file.name);
    return names;
}

bool IsExistingFile(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasUnsafeCharacters(const QString& name) {
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 32 || (u >= 127 && u <= 159) || u == u'?')
            return true;
    }
    return false;
}

QStringList imagePathsInFolder(const QString& folder, const QString& pattern, FolderCache* cache) {
    const std::vector<FoundFile> found = listFoundFiles(folder, pattern, cache);
    // A name from a folder holds no "/", so the folder's part is collapsed once for all its files.
    const QString prefix = CollapseSeparators(folder + QLatin1Char('/'));
    QStringList paths;
    paths.reserve(qsizetype(found.size()));
    for (const FoundFile& file : found) {
        if (file.name.startsWith(QLatin1Char('~')))
            continue;
        if (file.hiddenPlain)
            continue;
        paths.append(prefix % file.name);
    }
    return paths;
}

} // namespace tamblor::folderscan::AddFolder
