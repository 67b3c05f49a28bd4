#pragma once

#include "BatchAppender.h"
#include "Yield.h"

#include <QElapsedTimer>
#include <QString>

namespace tamblor::picturelist {

// Appends the files of scanned folders in batches. Between folders it lets the window repaint
// now and then, so a long listing never freezes it, and every yield shows what was found so far.
class FolderFiles {
public:
    FolderFiles(PictureListModel& list, const Yield& yield);

    // A yield that first shows the pending entries.
    Yield yield();
    // Appends the list texts for the files of one folder entry (ending in "/").
    void addFolder(const QString& folderEntry, const QString& pattern);
    // Appends one text as it is.
    void addPath(const QString& text) { m_appender.add(QStringList{text}); }
    void flush() { m_appender.flush(); }

private:
    BatchAppender m_appender;
    const Yield& m_yield;
    QElapsedTimer m_sinceYield;
};

} // namespace tamblor::picturelist
