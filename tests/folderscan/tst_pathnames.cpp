#include "folderscan/CollapseSeparators.h"
#include "folderscan/NaturalOrder.h"

#include <QTest>

using namespace tamblor::folderscan;

// The two small text rules for paths: joining clean-up and the order of listed names.
class TestPathNames : public QObject {
    Q_OBJECT
private slots:
    void collapseSeparators_data();
    void collapseSeparators();
    void naturalOrder_data();
    void naturalOrder();
};

void TestPathNames::collapseSeparators_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("collapsed");
    QTest::newRow("the root joined with a name keeps one slash") << "//a.jpg"
                                                                 << "/a.jpg";
    QTest::newRow("a leading run of any length becomes one slash") << "////x/y"
                                                                   << "/x/y";
    QTest::newRow("three slashes inside become one") << "/a///b"
                                                     << "/a/b";
    QTest::newRow("a clean path is unchanged") << "/home/u/a b.jpg"
                                               << "/home/u/a b.jpg";
    QTest::newRow("a relative path keeps its start") << "a//b"
                                                     << "a/b";
    QTest::newRow("an empty path stays empty") << ""
                                               << "";
}

void TestPathNames::collapseSeparators() {
    QFETCH(QString, path);
    QFETCH(QString, collapsed);
    QCOMPARE(CollapseSeparators(path), collapsed);
}

void TestPathNames::naturalOrder_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("digits compare by value") << "img2.jpg"
                                             << "img10.jpg";
    QTest::newRow("letter case is ignored") << "apple"
                                            << "Banana";
    QTest::newRow("leading zeros do not change the value") << "a007"
                                                           << "a8";
    QTest::newRow("a shorter name that is a prefix comes first") << "img"
                                                                 << "img1";
    QTest::newRow("names equal but for case still have an order") << "A.jpg"
                                                                  << "a.jpg";
    QTest::newRow("numbers longer than any integer compare") << "x99999999999999999999"
                                                             << "x100000000000000000000";
    QTest::newRow("a number that begins like a longer one is smaller") << "x12b"
                                                                       << "x123a";
    QTest::newRow("a number compares whole where the digits first differ") << "x19"
                                                                           << "x100";
    QTest::newRow("after numbers equal but for zeros the rest decides") << "img7a"
                                                                        << "img007b";
    QTest::newRow("shared digits end where one name's letters begin") << "v1a"
                                                                      << "v10";
}

void TestPathNames::naturalOrder() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(naturalLess(first, second));
    QVERIFY(!naturalLess(second, first));
    QVERIFY(!naturalLess(first, first));
}

QTEST_GUILESS_MAIN(TestPathNames)
#include "tst_pathnames.moc"
