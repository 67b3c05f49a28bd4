/*
 * Checks SpinPolicy, which decides whether a socket wait spins or sleeps. next() returns the spin
 * time given to the constructor (here 20 µs) or 0, which means sleep. caught() reports whether
 * that wait found data. After kMissesBeforeSleeping misses, next() returns 0 except on every
 * kTryAgainEvery-th call, which spins again. A catch on that retry brings back spinning. The last
 * test drives the policy through arrivesWithin and readSome on a connected socket pair.
 */
#include "sheets/protocol/UnixSocket.h"

#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

using tamblor::sheets::protocol::unixsocket::SpinPolicy;
using namespace std::chrono;

class TestSpinPolicy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void spinsWhileSpinningCatches();
    void sleepsAtOnceAfterSpinsThatCaughtNothing();
    void triesAgainNowAndThenAndSpinsOnceItCatches();
    void aReaderWithNothingToReadStopsSpinning();

private:
    void miss(int times);

    std::unique_ptr<SpinPolicy> m_policy;
};

void TestSpinPolicy::init() {
    // Each test starts from a fresh policy that spins for 20 µs.
    m_policy = std::make_unique<SpinPolicy>(microseconds(20));
}

// Each round first checks that next() still spins and then reports a miss. This also checks that
// spinning lasts through the misses that lead up to sleeping.
void TestSpinPolicy::miss(int times) {
    for (int k = 0; k < times; ++k) {
        QCOMPARE(m_policy->next(), microseconds(20));
        m_policy->caught(false);
    }
}

void TestSpinPolicy::spinsWhileSpinningCatches() {
    for (int k = 0; k < 100; ++k) {
        QCOMPARE(m_policy->next(), microseconds(20));
        // Every fourth wait misses (k = 0, 4, 8, …), 25 misses in all, but no two misses come in a
        // row. next() must keep returning 20 µs throughout.
        m_policy->caught(k % 4 != 0);
    }
}

void TestSpinPolicy::sleepsAtOnceAfterSpinsThatCaughtNothing() {
    miss(SpinPolicy::kMissesBeforeSleeping);
    // Checks the kTryAgainEvery − 1 calls that sleep. The call after them would be the retry spin.
    for (int k = 1; k < SpinPolicy::kTryAgainEvery; ++k)
        QCOMPARE(m_policy->next(), microseconds(0));
}

void TestSpinPolicy::triesAgainNowAndThenAndSpinsOnceItCatches() {
    miss(SpinPolicy::kMissesBeforeSleeping);
    for (int round = 0; round < 3; ++round) {
        for (int k = 1; k < SpinPolicy::kTryAgainEvery; ++k)
            QCOMPARE(m_policy->next(), microseconds(0));
        // The kTryAgainEvery-th call spins once more. Reporting a miss on it leaves the policy
        // sleeping for the next round.
        QCOMPARE(m_policy->next(), microseconds(20));
        m_policy->caught(false);
    }
    for (int k = 1; k < SpinPolicy::kTryAgainEvery; ++k)
        QCOMPARE(m_policy->next(), microseconds(0));
    QCOMPARE(m_policy->next(), microseconds(20));
    m_policy->caught(true);
    // After a catch on the retry, every one of the next kTryAgainEvery calls spins.
    for (int k = 0; k < SpinPolicy::kTryAgainEvery; ++k)
        QCOMPARE(m_policy->next(), microseconds(20));
}

// Through the socket calls themselves: waits on a silent connection count as misses.
void TestSpinPolicy::aReaderWithNothingToReadStopsSpinning() {
    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    for (int k = 0; k < SpinPolicy::kMissesBeforeSleeping; ++k)
        QVERIFY(!tamblor::sheets::protocol::unixsocket::arrivesWithin(ends[0], *m_policy));
    // The misses alone have put the policy into sleeping.
    QCOMPARE(m_policy->next(), microseconds(0));
    QCOMPARE(::write(ends[1], "x", 1), ssize_t(1));
    std::string into;
    // Even while the policy sleeps, readSome, with a 5 s deadline, still returns the byte written
    // just before.
    QCOMPARE(tamblor::sheets::protocol::unixsocket::readSome(
                 ends[0], into, steady_clock::now() + seconds(5), *m_policy),
             tamblor::sheets::protocol::unixsocket::ReadResult::Done);
    QCOMPARE(into, std::string("x"));
    ::close(ends[0]);
    ::close(ends[1]);
}

QTEST_GUILESS_MAIN(TestSpinPolicy)
#include "tst_spinpolicy.moc"
