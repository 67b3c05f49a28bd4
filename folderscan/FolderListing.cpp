#include "folderscan/FolderListing.h"

#include "folderscan/FileAttributes.h"
#include "folderscan/FolderReader.h"

namespace tamblor::folderscan {

namespace {

bool isAscii(const char* bytes, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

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
    bool representable = true;
    const QString name = FolderReader::decodeName(entry.name, entry.length, &representable);
    listed.hiddenPlain = attributeValue(name, isLink, *target) == AttributeRule::kHiddenArchiveFile;
}

} // namespace

QString FolderListing::nameOf(const ListedEntry& entry) const {
    if (entry.ascii)
        return QString::fromLatin1(names.data() + entry.offset, qsizetype(entry.length));
    bool representable = true;
    return FolderReader::decodeName(names.data() + entry.offset, qsizetype(entry.length),
                                    &representable);
}

FolderListing readFolder(const QString& folder) {
    FolderListing listing;
    // Room for a small folder's entries, kept below the size the allocator serves from its
    // large bins, which would tidy its whole free lists for every folder.
    listing.entries.reserve(16);
    listing.names.reserve(256);
    FolderReader reader(folder);
    // Without search permission no entry can be reached by its path.
    const bool searchable = reader.isOpen() && reader.searchable();
    while (const std::optional<FolderReader::Entry> entry = reader.next()) {
        ListedEntry listed;
        listed.offset = quint32(listing.names.size());
        listed.length = quint32(entry->length);
        listing.names.append(entry->name, size_t(entry->length));
        listed.ascii = isAscii(entry->name, entry->length);
        if (!listed.ascii)
            FolderReader::decodeName(entry->name, entry->length, &listed.representable);
        if (!listed.representable) {
            // Named by no path text: neither a file to add nor a folder to walk.
        } else if (entry->type == DT_DIR) {
            listed.kind = ListedEntry::Kind::Folder;
        } else if (entry->type == DT_REG && entry->name[0] != '.') {
            // A plain regular file's attribute value cannot be the hidden one.
            if (searchable)
                listed.kind = ListedEntry::Kind::File;
        } else if (entry->type == DT_REG || entry->type == DT_LNK || entry->type == DT_UNKNOWN) {
            examine(reader, *entry, listed);
        }
        listing.entries.push_back(listed);
    }
    listing.error = reader.error();
    if (const std::optional<struct stat> own = reader.ownStatus())
        listing.identity = FolderIdentity{own->st_dev, own->st_ino};
    return listing;
}

} // namespace tamblor::folderscan
