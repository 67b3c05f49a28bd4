#pragma once

#include "picturelist/PictureListModel.h"

#include <QStringList>

namespace tamblor::picturelist {

// Collects new entries and appends them to the list in batches, one notification per batch.
// Whatever is still pending when it goes is appended then.
class BatchAppender {
public:
    explicit BatchAppender(PictureListModel& list) : m_list(list) {}
    ~BatchAppender() {
        try {
            flush();
        } catch (...) {
            // Running out of memory while appending leaves the list as it was.
        }
    }
    BatchAppender(const BatchAppender&) = delete;
    BatchAppender& operator=(const BatchAppender&) = delete;

    void add(const QStringList& texts) { m_pending.append(texts); }
    void flush() {
        if (m_pending.isEmpty())
            return;
        m_list.append(m_pending);
        m_pending.clear();
    }

private:
    PictureListModel& m_list;
    QStringList m_pending;
};

} // namespace tamblor::picturelist
