#pragma once

#include "pictureprep/PicturePreparer.h"

#include <QStringList>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tamblor::pictureprep {

// Prepares the pictures of a run ahead of it, in list order, on a few worker threads, while the
// run inserts the ones before: at most `ahead` pictures are prepared and not yet taken, so memory
// stays bounded however long the list. The run takes them in order; a picture asked for out of
// order is prepared at once on the caller's thread.
class PreparationQueue {
public:
    using Prepare = std::function<PreparedPicture(const QString& path, int index)>;

    PreparationQueue(const QStringList& paths, Prepare prepare, int workers, int ahead);
    // Waits for the workers to finish the picture each is on.
    ~PreparationQueue();
    PreparationQueue(const PreparationQueue&) = delete;
    PreparationQueue& operator=(const PreparationQueue&) = delete;

    // The prepared picture for the path: the next one in the list when it is that path.
    PreparedPicture take(const QString& path);

private:
    void work();

    // Read by every worker without the lock: const, so no read detaches a shared copy.
    const QStringList m_paths;
    Prepare m_prepare;
    int m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_claimed = 0; // the next index a worker prepares
    int m_taken = 0;   // the next index the run takes
    int m_outOfOrder = 0;
    std::map<int, PreparedPicture> m_ready;
    bool m_ending = false;
    std::vector<std::thread> m_workers;
};

} // namespace tamblor::pictureprep
