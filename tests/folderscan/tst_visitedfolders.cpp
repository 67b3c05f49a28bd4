#include "folderscan/VisitedFolders.h"

#include <QTest>

using namespace tamblor::folderscan;

class TestVisitedFolders : public QObject {
    Q_OBJECT
private slots:
    void init();
    void holdsExactlyWhatWasAdded_data();
    void holdsExactlyWhatWasAdded();
    void addingAFolderTwiceKeepsOne();

private:
    VisitedFolders m_visited;
};

void TestVisitedFolders::init() {
    m_visited = VisitedFolders();
}

void TestVisitedFolders::holdsExactlyWhatWasAdded_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("devices");
    QTest::newRow("an empty walk holds nothing") << 0 << 1;
    QTest::newRow("a few folders on one device") << 5 << 1;
    QTest::newRow("many folders, so the table grows several times") << 20000 << 1;
    QTest::newRow("the same inode numbers on several devices") << 3000 << 4;
}

void TestVisitedFolders::holdsExactlyWhatWasAdded() {
    QFETCH(int, count);
    QFETCH(int, devices);
    // Consecutive inode numbers on each device, as one tree's folders often have.
    for (int device = 1; device <= devices; ++device) {
        for (int inode = 2; inode < count + 2; ++inode)
            m_visited.insert({dev_t(device), ino_t(inode)});
    }
    QCOMPARE(m_visited.size(), size_t(count) * size_t(devices));
    for (int device = 1; device <= devices; ++device) {
        for (int inode = 2; inode < count + 2; ++inode)
            QVERIFY(m_visited.contains({dev_t(device), ino_t(inode)}));
        QVERIFY(!m_visited.contains({dev_t(device), ino_t(count + 2)}));
        QVERIFY(!m_visited.contains({dev_t(device), ino_t(1)}));
    }
    QVERIFY(!m_visited.contains({dev_t(devices + 1), ino_t(2)}));
}

void TestVisitedFolders::addingAFolderTwiceKeepsOne() {
    m_visited.insert({7, 42});
    m_visited.insert({7, 42});
    QCOMPARE(m_visited.size(), size_t(1));
    QVERIFY(m_visited.contains({7, 42}));
    QVERIFY(!m_visited.contains({42, 7}));
}

QTEST_GUILESS_MAIN(TestVisitedFolders)
#include "tst_visitedfolders.moc"
