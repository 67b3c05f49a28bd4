#include "folderscan/FolderListing.h"

#include "folderscan/FileAttributes.h"
#include "folderscan/FolderReader.h"

namespace tamblor::folderscan {

namespace {

// Examines an entry whose type the folder does not settle.
void examine(const FolderReader& reader, const FolderReader::Entry& entry, ListedEntry& listed) {
    const std::optional<struct stat> target = reader.status(entry, true);
    if (!target)
        return;
    if (!S_ISDIR(target->st_mode) && !S_ISREG(target->st_mode))
        return;
    bool isLink = entry.type == DT_LNK;
    if (entry.type == DT_UNKNOWN) {
        const std::optional<struct stat> own = reader.status(entry, false);
        isLink = own && S_ISLNK(own->st_mode);
    }
    if (S_ISDIR(target->st_mode)) {
        listed.kind = ListedEntry::Kind::Folder;
        listed.linkedFolder = isLink;
        listed.target = {target->st_dev, target->st_ino};
        return;
    }
    listed.kind = ListedEntry::Kind::File;
    listed.hiddenPlain =
        attributeValue(entry.name, isLink, *target) == AttributeRule::kHiddenArchiveFile;
}

} // namespace

FolderListing readFolder(const QString& folder) {
    FolderListing listing;
    FolderReader reader(folder);
    // Without search permission no entry can be reached by its path.
    const bool searchable = reader.isOpen() && reader.searchable();
    while (const std::optional<FolderReader::Entry> entry = reader.next()) {
        ListedEntry listed;
        listed.name = entry->name;
        listed.representable = entry->representable;
        if (!entry->representable) {
            // Named by no path text: neither a file to add nor a folder to walk.
        } else if (entry->type == DT_DIR) {
            listed.kind = ListedEntry::Kind::Folder;
        } else if (entry->type == DT_REG && !entry->name.startsWith(QLatin1Char('.'))) {
            // A plain regular file's attribute value cannot be the hidden one.
            if (searchable)
                listed.kind = ListedEntry::Kind::File;
        } else if (entry->type == DT_REG || entry->type == DT_LNK || entry->type == DT_UNKNOWN) {
            examine(reader, *entry, listed);
        }
        listing.entries.push_back(std::move(listed));
    }
    listing.error = reader.error();
    if (const std::optional<struct stat> own = reader.ownStatus())
        listing.identity = FolderIdentity{own->st_dev, own->st_ino};
    return listing;
}

} // namespace tamblor::folderscan
