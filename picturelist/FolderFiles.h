#pragma once

#include "folderscan/FolderListing.h"
#include "folderscan/Yield.h"
#include "picturelist/BatchAppender.h"

#include <QElapsedTimer>
#include <QString>

namespace tamblor::picturelist {

// Appends the files of scanned folders in batches. Every yield shows what was found so far; the
// window gets its turn at the first yield and then every few milliseconds, often enough to
// repaint smoothly, and the file pass gives it turns too, so a long listing never freezes it.
class FolderFiles {
public:
    FolderFiles(PictureListModel& list, const folderscan::Yield& yield);

    // The yield for the folder walk.
    folderscan::Yield yield();
    // What the walk read, for the file pass.
    folderscan::FolderCache* cache() { return &m_cache; }
    // Appends the list texts for the files of one folder entry (ending in "/").
    void addFolder(const QString& folderEntry, const QString& pattern);
    // Appends one text as it is.
    void addPath(const QString& text) { m_appender.add(QStringList{text}); }
    void flush() { m_appender.flush(); }

private:
    void yieldNow();

    BatchAppender m_appender;
    const folderscan::Yield& m_yield;
    folderscan::FolderCache m_cache;
    QElapsedTimer m_sinceYield;
    bool m_yielded = false;
};

} // namespace tamblor::picturelist
