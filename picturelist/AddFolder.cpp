/*
 * Walks folder trees and lists the files of one folder that match a wildcard pattern.
 * GetSubDirectories2016 grows its folder list level by level. For each folder it reads the
 * subfolders with readSubfolders, filters their names and recurses on the new level, then appends
 * those that still exist and are not left out. listFoundFiles is the single file pass behind
 * ListFilesInFolder and imagePathsInFolder. Both passes read through FolderReader and sort in
 * natural name order.
 */
#include "AddFolder.h"

#include "CollapseSeparators.h"
#include "FileAttributes.h"
#include "FolderReader.h"
#include "IsDirectory.h"
#include "NaturalOrder.h"

#include "guard/Guard.h"
#include "platform/DialogService.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace tamblor::picturelist::AddFolder {

QString BrowseForFolder(platform::DialogService& dialogs, const QString& prompt,
                        const QString& initialFolder) {
    return dialogs.chooseFolder(prompt, initialFolder);
}

namespace {

// Only Unreadable makes GetSubDirectories2016 drop the folder; Failed keeps it and whatever was
// read.
enum class ListingOutcome { Complete, Unreadable, Failed };

struct Subfolders {
    std::vector<FolderReader::Entry> entries;
    ListingOutcome outcome = ListingOutcome::Complete;
};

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

bool byName(const FolderReader::Entry& a, const FolderReader::Entry& b) {
    return naturalLess(a.name, b.name);
}

// An entry counts only if it leads to a folder: DT_DIR is taken as is, while links and entries of
// unknown type are resolved with a status that follows the link. So a link to a folder is walked
// and a dangling link is not. The reader's error sets the outcome only after every entry is read.
Subfolders readSubfolders(const QString& folder) {
    Subfolders result;
    FolderReader reader(folder);
    while (const std::optional<FolderReader::Entry> entry = reader.next()) {
        bool isFolder = entry->type == DT_DIR;
        if (entry->type == DT_LNK || entry->type == DT_UNKNOWN) {
            const std::optional<struct stat> st = reader.status(*entry, true);
            isFolder = st && S_ISDIR(st->st_mode);
        }
        if (isFolder)
            result.entries.push_back(*entry);
    }
    std::sort(result.entries.begin(), result.entries.end(), byName);
    result.outcome = outcomeOf(reader.error());
    return result;
}

bool isSkippedSubfolderName(const FolderReader::Entry& entry) {
    // Names as long as the path limit, names no path text can carry, control characters, '?' and
    // the dot entries are never walked into.
    return entry.name.size() >= ScanLimit::kMaxPath || !entry.representable ||
           HasUnsafeCharacters(entry.name) || entry.name.contains(QLatin1Char('?')) ||
           entry.name == QLatin1String(".") || entry.name == QLatin1String("..");
}

// Appends the subfolders of folder to found; returns how the listing ended. Failures here are
// handled locally and never reported.
ListingOutcome appendSubfolders(const QString& folder, QStringList& found, const Yield& yield) {
    try {
        const Subfolders subfolders = readSubfolders(folder);
        for (const FolderReader::Entry& entry : subfolders.entries) {
            yield();
            if (!isSkippedSubfolderName(entry))
                found.append(folder + entry.name + QLatin1Char('/'));
        }
        return subfolders.outcome;
    } catch (...) {
        return ListingOutcome::Failed;
    }
}

// A root folder is never left out, even when it carries the hidden system marks.
bool isLeftOut(const QString& folder) {
    return !isRootFolder(folder) && isHiddenSystemFolder(folder);
}

} // namespace

void GetSubDirectories2016(QStringList& folders, bool recurse, platform::MessageBoxService& boxes,
                           const Yield& yield) {
    using guard::GuardedProcedure;
    guard::Guard g(GuardedProcedure::GetSubDirectories2016, boxes);
    QStringList found;
    g.line(100, [&] { found.reserve(folders.size()); });
    for (qsizetype k = 0; k < folders.size(); ++k) {
        const QString folder = folders.at(k);
        if (g.test(102, [&] { return !IsDirectory(folder); }))
            continue;
        if (g.test(104, [&] { return folder.size() >= ScanLimit::kMaxPath; }))
            continue;
        g.line(106, yield);
        if (g.test(108, [&] { return isLeftOut(folder); }))
            continue;
        // indexOf removes the first copy of the folder; when that copy sits at or before k, k
        // steps back so the entry sliding into its place is not skipped.
        if (appendSubfolders(folder, found, yield) == ListingOutcome::Unreadable) {
            const qsizetype at = folders.indexOf(folder);
            if (at >= 0) {
                folders.removeAt(at);
                if (at <= k)
                    --k;
            }
        }
    }
    // The recursive call treats found as its own folders: it drops unreadable ones and appends
    // every deeper level after them. For /a/ with subfolders b and c, and d under b, found becomes
    // [/a/b/, /a/c/, /a/b/d/], so the final list runs level by level.
    if (g.test(110, [&] { return recurse && !found.isEmpty(); }))
        g.line(112, [&] { GetSubDirectories2016(found, true, boxes, yield); });
    for (const QString& folder : std::as_const(found)) {
        if (!g.test(114, [&] { return IsDirectory(folder); }))
            continue;
        g.line(116, yield);
        if (g.test(118, [&] { return !isLeftOut(folder); }))
            g.line(120, [&] { folders.append(folder); });
    }
}

bool matchesPattern(const QString& name, const QString& pattern) {
    // "*.*" matches every name, including one without a dot.
    if (pattern == QLatin1String("*.*"))
        return true;
    // Greedy match with one backtrack point: the last "*" seen.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    // '?' matches one character and '*' any run; letters compare case-folded. On a mismatch after
    // a '*', the star takes one more character and matching resumes: "a.JPG" against "*.jpg"
    // retries from each later start until '.' lines up, then "JPG" folds to "jpg".
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') ||
                                          pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so an empty name matches only an empty or all-star
    // pattern.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

std::vector<FoundFile> listFoundFiles(const QString& folder, const QString& pattern) {
    std::vector<FoundFile> found;
    FolderReader reader(folder);
    while (const std::optional<FolderReader::Entry> entry = reader.next()) {
        // A name that no path text can carry cannot be opened by its path: not an existing file.
        if (!entry->representable || !matchesPattern(entry->name, pattern))
            continue;
        // The target, following links, must be a regular file; a link's own status is read only
        // when the folder gives no type.
        const std::optional<struct stat> target = reader.status(*entry, true);
        if (!target || !S_ISREG(target->st_mode))
            continue;
        bool isLink = entry->type == DT_LNK;
        if (entry->type == DT_UNKNOWN) {
            const std::optional<struct stat> own = reader.status(*entry, false);
            isLink = own && S_ISLNK(own->st_mode);
        }
        found.push_back({entry->name, attributeValue(entry->name, isLink, *target)});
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

// stat follows links, so a link to a regular file counts and a folder does not.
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

QStringList imagePathsInFolder(const QString& folder, const QString& pattern) {
    QStringList paths;
    for (const FoundFile& file : listFoundFiles(folder, pattern)) {
        // Names starting with '~' and files with the hidden-archive attribute value are left out.
        if (file.name.startsWith(QLatin1Char('~')))
            continue;
        if (file.attributes == AttributeRule::kHiddenArchiveFile)
            continue;
        paths.append(CollapseSeparators(folder + QLatin1Char('/') + file.name));
    }
    return paths;
}

} // namespace tamblor::picturelist::AddFolder
