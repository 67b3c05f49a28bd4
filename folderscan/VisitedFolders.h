#pragma once

#include "folderscan/FolderListing.h"

#include <cstddef>
#include <vector>

namespace tamblor::folderscan {

// The folders a walk has read, by identity. The walk adds every folder it reads and asks only
// about links to folders, so adding is what must be cheap: one open table, no allocation per
// folder.
class VisitedFolders {
public:
    void insert(const FolderIdentity& folder);
    bool contains(const FolderIdentity& folder) const;
    size_t size() const { return m_count; }

private:
    struct Slot {
        FolderIdentity folder;
        bool used = false;
    };
    size_t firstSlot(const FolderIdentity& folder) const;
    void grow();

    std::vector<Slot> m_slots; // a power of two long, at most half used
    size_t m_count = 0;
};

} // namespace tamblor::folderscan
