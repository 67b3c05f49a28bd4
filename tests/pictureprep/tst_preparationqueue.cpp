#include "pictureprep/PreparationQueue.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <set>

using namespace tamblor::pictureprep;

namespace {

// Records what the workers do: how many pictures are prepared and not yet taken at most, and
// which indexes were prepared.
struct Recorder {
    std::mutex mutex;
    std::atomic<int> prepared{0};
    std::atomic<int> taken{0};
    int mostAhead = 0;
    std::multiset<int> indexes;

    PreparedPicture prepare(const QString& path, int index) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        {
            std::lock_guard lock(mutex);
            indexes.insert(index);
            mostAhead = std::max(mostAhead, ++prepared - taken);
        }
        PreparedPicture out;
        out.path = path + ".prepared";
        return out;
    }
};

QStringList pathsOf(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/pictures/%1.jpg").arg(i));
    return paths;
}

} // namespace

class PreparationQueueTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Recorder> m_recorder;

    PreparationQueue::Prepare prepare() {
        return [r = m_recorder.get()](const QString& path, int index) {
            return r->prepare(path, index);
        };
    }

private slots:
    void init() { m_recorder = std::make_unique<Recorder>(); }

    void givesEachPictureInListOrderNeverTooFarAhead_data() {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("ahead");
        QTest::newRow("one worker, one ahead") << 1 << 1;
        QTest::newRow("two workers, four ahead") << 2 << 4;
        QTest::newRow("eight workers, three ahead") << 8 << 3;
    }
    void givesEachPictureInListOrderNeverTooFarAhead() {
        QFETCH(int, workers);
        QFETCH(int, ahead);
        const QStringList paths = pathsOf(60);
        PreparationQueue queue(paths, prepare(), workers, ahead);
        for (const QString& path : paths) {
            QCOMPARE(queue.take(path).path, path + ".prepared");
            ++m_recorder->taken;
        }
        QCOMPARE(m_recorder->indexes.size(), size_t(60));
        QVERIFY2(m_recorder->mostAhead <= ahead + 1,
                 qPrintable(QString::number(m_recorder->mostAhead)));
    }

    void preparesAPictureAskedOutOfOrderAtOnce() {
        const QStringList paths = pathsOf(5);
        PreparationQueue queue(paths, prepare(), 2, 2);
        QCOMPARE(queue.take(paths[0]).path, paths[0] + ".prepared");
        // The list changed while the run waited: a path it did not have.
        QCOMPARE(queue.take("/elsewhere/x.png").path, QStringLiteral("/elsewhere/x.png.prepared"));
        // The list's order goes on where it was.
        QCOMPARE(queue.take(paths[1]).path, paths[1] + ".prepared");
        // The out-of-order picture had an index of its own, beyond the list's.
        std::lock_guard lock(m_recorder->mutex);
        QVERIFY(m_recorder->indexes.count(5) == 1);
    }

    void endsWhileWorkIsLeft() {
        {
            PreparationQueue queue(pathsOf(10000), prepare(), 4, 8);
            queue.take("/pictures/0.jpg");
        }
        // Ending waits for the pictures in hand, not for the rest of the list.
        QVERIFY(m_recorder->prepared < 100);
    }
};

QTEST_GUILESS_MAIN(PreparationQueueTest)
#include "tst_preparationqueue.moc"
