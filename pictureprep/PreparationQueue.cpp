/*
 * Worker threads claim indexes in list order under the mutex, prepare each one with the lock
 * released, and file the result in m_ready. take hands the results to the run in that same order.
 * One condition variable wakes both sides on every claim, result and take, and the destructor
 * stops and joins the workers.
 */
#include "pictureprep/PreparationQueue.h"

namespace tamblor::pictureprep {

PreparationQueue::PreparationQueue(const QStringList& paths, Prepare prepare, int workers,
                                   int ahead)
    : m_paths(paths), m_prepare(std::move(prepare)), m_ahead(qMax(1, ahead)) {
    for (int i = 0; i < qMax(1, workers); ++i)
        m_workers.emplace_back([this] { work(); });
}

PreparationQueue::~PreparationQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void PreparationQueue::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            // Claims stop at m_taken + m_ahead: with ahead 3 and nothing taken, indexes 0 to 2 are
            // claimed, and index 3 waits until the run takes 0.
            return m_ending || (m_claimed < m_paths.size() && m_claimed < m_taken + m_ahead);
        });
        if (m_ending)
            return;
        const int index = m_claimed++;
        lock.unlock();
        PreparedPicture prepared = m_prepare(m_paths[index], index);
        lock.lock();
        m_ready.emplace(index, std::move(prepared));
        m_changed.notify_all();
    }
}

PreparedPicture PreparationQueue::take(const QString& path) {
    std::unique_lock lock(m_mutex);
    if (m_taken < m_paths.size() && m_paths[m_taken] == path) {
        const int index = m_taken;
        // Blocks until a worker has filed this index.
        m_changed.wait(lock, [&] { return m_ready.count(index) != 0; });
        PreparedPicture prepared = std::move(m_ready[index]);
        m_ready.erase(index);
        ++m_taken;
        m_changed.notify_all();
        return prepared;
    }
    // Out of order (the list changed while the run yielded): prepared here, under a name of its
    // own beyond the list's.
    const int index = int(m_paths.size()) + m_outOfOrder++;
    lock.unlock();
    return m_prepare(path, index);
}

} // namespace tamblor::pictureprep
