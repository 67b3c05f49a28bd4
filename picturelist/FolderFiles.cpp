#include "FolderFiles.h"

#include "AddFolder.h"

namespace tamblor::picturelist {

namespace {
// How long a listing runs before the window gets a turn.
constexpr qint64 kYieldEveryMs = 40;
} // namespace

FolderFiles::FolderFiles(PictureListModel& list, const Yield& yield)
    : m_appender(list), m_yield(yield) {
    m_sinceYield.start();
}

Yield FolderFiles::yield() {
    return [this] {
        m_appender.flush();
        m_sinceYield.restart();
        if (m_yield)
            m_yield();
    };
}

void FolderFiles::addFolder(const QString& folderEntry, const QString& pattern) {
    const QString folder = folderEntry.left(folderEntry.size() - 1);
    m_appender.add(AddFolder::imagePathsInFolder(folder, pattern));
    if (m_sinceYield.elapsed() >= kYieldEveryMs)
        yield()();
}

} // namespace tamblor::picturelist
