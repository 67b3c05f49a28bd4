/*
 * Paces folder scans: found files collect in a BatchAppender and reach the list at each turn of
 * the window.
 */
#include "picturelist/FolderFiles.h"

#include "folderscan/AddFolder.h"

namespace tamblor::picturelist {

namespace {
// The longest stretch between two turns of the window.
constexpr qint64 kYieldEveryMs = 15;
} // namespace

FolderFiles::FolderFiles(PictureListModel& list, const folderscan::Yield& yield)
    : m_appender(list), m_yield(yield) {
    m_sinceYield.start();
}

void FolderFiles::yieldNow() {
    // Flushed first so the repaint shows what was found.
    m_appender.flush();
    m_yielded = true;
    if (m_yield)
        m_yield();
    m_sinceYield.restart();
}

folderscan::Yield FolderFiles::yield() {
    // Captures this, so the FolderFiles must outlive the returned yield. The first call always
    // yields; later calls yield only after 15 ms.
    return [this] {
        if (!m_yielded || m_sinceYield.elapsed() >= kYieldEveryMs)
            yieldNow();
    };
}

void FolderFiles::addFolder(const QString& folderEntry, const QString& pattern) {
    const QString folder = folderEntry.chopped(1);
    m_appender.add(folderscan::AddFolder::imagePathsInFolder(folder, pattern, &m_cache));
    if (m_sinceYield.elapsed() >= kYieldEveryMs)
        yieldNow();
}

} // namespace tamblor::picturelist
