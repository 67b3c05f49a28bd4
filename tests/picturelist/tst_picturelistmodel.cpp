/*
 * Checks the picture list model's 1-based item interface over its 0-based Qt rows. It covers
 * reading, replacing, inserting and removing by index, range errors, a single notification for a
 * batch append, and keeping repeated paths.
 */
#include "picturelist/PictureListModel.h"

#include <QSignalSpy>
#include <QTest>

using tamblor::picturelist::PictureListModel;

class TestPictureListModel : public QObject {
    Q_OBJECT
private slots:
    void init() { m_list = std::make_unique<PictureListModel>(); }
    void indexesCountFromOne();
    void insertPlacesBeforeTheIndexAndAppendsAfterTheLast();
    void outOfRangeIndexesRaise_data();
    void outOfRangeIndexesRaise();
    void batchAppendNotifiesOnce();
    void duplicatesAreKept();

private:
    std::unique_ptr<PictureListModel> m_list;
};

void TestPictureListModel::indexesCountFromOne() {
    m_list->append(QStringLiteral("/a"));
    m_list->append(QStringLiteral("/b"));
    QCOMPARE(m_list->count(), 2);
    QCOMPARE(m_list->text(1), QStringLiteral("/a"));
    QCOMPARE(m_list->text(2), QStringLiteral("/b"));
    m_list->setText(1, QStringLiteral("/c"));
    // Item 1 is model row 0.
    QCOMPARE(m_list->data(m_list->index(0)).toString(), QStringLiteral("/c"));
    m_list->remove(1);
    QCOMPARE(m_list->texts(), QStringList{QStringLiteral("/b")});
    m_list->clear();
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_list->rowCount(), 0);
}

void TestPictureListModel::insertPlacesBeforeTheIndexAndAppendsAfterTheLast() {
    m_list->append(QStringList{QStringLiteral("A"), QStringLiteral("C")});
    // Trace: A C, then insert(2, B) gives A B C. insert(4, D) on three items appends, giving A B C
    // D. insert(1, "0") then puts "0" in front.
    m_list->insert(2, QStringLiteral("B"));
    m_list->insert(4, QStringLiteral("D"));
    m_list->insert(1, QStringLiteral("0"));
    QCOMPARE(m_list->texts(), (QStringList{"0", "A", "B", "C", "D"}));
}

void TestPictureListModel::outOfRangeIndexesRaise_data() {
    QTest::addColumn<int>("index");
    // With two items the valid range is 1 to 2. insert accepts 3 as the append position, but
    // reading, removing and replacing reject it.
    QTest::newRow("index 0 is outside the list") << 0;
    QTest::newRow("the index after the last is outside the list") << 3;
    QTest::newRow("a negative index is outside the list") << -1;
}

void TestPictureListModel::outOfRangeIndexesRaise() {
    QFETCH(int, index);
    m_list->append(QStringList{QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_list->text(index));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_list->remove(index));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_list->setText(index, QString()));
    // A rejected call leaves the list unchanged.
    QCOMPARE(m_list->count(), 2);
}

void TestPictureListModel::batchAppendNotifiesOnce() {
    m_list->append(QStringLiteral("first"));
    // The spy is attached after the first item, so it records only the batch.
    QSignalSpy inserted(m_list.get(), &PictureListModel::rowsInserted);
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many.append(QStringLiteral("/p/%1.jpg").arg(i));
    m_list->append(many);
    QCOMPARE(inserted.count(), 1);
    // rowsInserted carries the parent, first and last rows, 0-based; the batch fills rows 1 to
    // 100000 after the existing row 0.
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(inserted.first().at(2).toInt(), 100000);
    QCOMPARE(m_list->count(), 100001);
    // The last item, 100001 in 1-based terms, is the batch's final path.
    QCOMPARE(m_list->text(100001), QStringLiteral("/p/99999.jpg"));
}

void TestPictureListModel::duplicatesAreKept() {
    m_list->append(QStringLiteral("/same"));
    m_list->append(QStringLiteral("/same"));
    QCOMPARE(m_list->count(), 2);
}

QTEST_GUILESS_MAIN(TestPictureListModel)
#include "tst_picturelistmodel.moc"
