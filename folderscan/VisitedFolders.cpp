/*
 * Keeps folder identities in an open table with linear probing: firstSlot() hashes device and
 * inode to a start slot, and insert() and contains() step forward one slot at a time until they
 * meet the identity or an empty slot. grow() doubles the table, starting at 64, before an insert
 * could fill more than half, so every probe ends at an empty slot.
 */
#include "folderscan/VisitedFolders.h"

#include <cstdint>

namespace tamblor::folderscan {

namespace {

bool same(const FolderIdentity& a, const FolderIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

// Inode numbers of one folder tree are often consecutive: mixed, they spread over the table.
std::uint64_t mixed(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

size_t VisitedFolders::firstSlot(const FolderIdentity& folder) const {
    const std::uint64_t hash =
        mixed(std::uint64_t(folder.inode) ^ mixed(std::uint64_t(folder.device)));
    // The mask works as a remainder only because the size is a power of two; with 64 slots a hash
    // of 200 gives slot 200 & 63 = 8.
    return size_t(hash) & (m_slots.size() - 1);
}

void VisitedFolders::insert(const FolderIdentity& folder) {
    // With 64 slots the insert at count 31 passes, since 64 is not above 64; at count 32, 66 > 64
    // grows to 128 first. An empty table grows to 64 here.
    if ((m_count + 1) * 2 > m_slots.size())
        grow();
    for (size_t i = firstSlot(folder);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[i];
        if (!slot.used) {
            slot = {folder, true};
            ++m_count;
            return;
        }
        if (same(slot.folder, folder))
            return;
    }
}

bool VisitedFolders::contains(const FolderIdentity& folder) const {
    if (m_slots.empty())
        return false;
    for (size_t i = firstSlot(folder);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[i];
        if (!slot.used)
            return false;
        if (same(slot.folder, folder))
            return true;
    }
}

void VisitedFolders::grow() {
    std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
    // The reinserts run against the doubled table, whose half-full check cannot trigger again for
    // them.
    old.swap(m_slots);
    m_count = 0;
    for (const Slot& slot : old) {
        if (slot.used)
            insert(slot.folder);
    }
}

} // namespace tamblor::folderscan
