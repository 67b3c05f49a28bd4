/*
 * Checks the list commands on plain path lists: natural, case-insensitive sorting by file name,
 * stable sorting by a supplied date, removal of repeated paths, and the file count text. Name
 * sorting is checked both through sortedByName and through applyListCommand; the other commands
 * are checked only through applyListCommand. applyListCommand takes the command, the paths and a
 * DateOf callback, and commands that need no dates get an empty callback.
 */
#include "picturelist/ListCommands.h"

#include <QTest>

using namespace tamblor::picturelist;

class TestListCommands : public QObject {
    Q_OBJECT
private slots:
    void sortingByNameUsesNaturalOrderOfFileNames_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("numbers by value, not by character")
            << QStringList{"/p/img10.jpg", "/p/img2.jpg", "/p/img1.jpg"}
            << QStringList{"/p/img1.jpg", "/p/img2.jpg", "/p/img10.jpg"};
        QTest::newRow("letter case ignored") << QStringList{"/p/b.jpg", "/p/A.jpg", "/p/c.jpg"}
                                             << QStringList{"/p/A.jpg", "/p/b.jpg", "/p/c.jpg"};
        // z.jpg sorts after a.jpg although its folder /a comes first, so only the last part of the
        // path is compared.
        QTest::newRow("the file name counts, not the folder")
            << QStringList{"/a/z.jpg", "/z/a.jpg"} << QStringList{"/z/a.jpg", "/a/z.jpg"};
        // With equal file names the folders decide, also in natural order: f9 comes before f10.
        QTest::newRow("equal names go by their folders")
            << QStringList{"/f10/x.jpg", "/f9/x.jpg"} << QStringList{"/f9/x.jpg", "/f10/x.jpg"};
        // The sort keeps equal paths and only puts them next to each other.
        QTest::newRow("repeats stay side by side")
            << QStringList{"/p/b.jpg", "/p/a.jpg", "/p/b.jpg"}
            << QStringList{"/p/a.jpg", "/p/b.jpg", "/p/b.jpg"};
    }
    void sortingByNameUsesNaturalOrderOfFileNames() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, sorted);
        QCOMPARE(sortedByName(paths), sorted);
        QCOMPARE(applyListCommand(ListCommand::SortByName, paths, {}), sorted);
    }

    // Dates given as "path=yyyy-MM-dd hh:mm"; a path without one has no date.
    void sortingByDatePutsTheOldestFirst_data() {
        QTest::addColumn<QStringList>("dated");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("oldest first")
            << QStringList{"c=2024-05-01 10:00", "a=2019-01-01 08:00", "b=2020-07-07 12:00"}
            << QStringList{"a", "b", "c"};
        QTest::newRow("minutes apart on one day")
            << QStringList{"late=2024-05-01 10:01", "early=2024-05-01 10:00"}
            << QStringList{"early", "late"};
        // y and x share a time, so they keep their input order after the older w.
        QTest::newRow("equal dates keep their order")
            << QStringList{"y=2024-05-01 10:00", "x=2024-05-01 10:00", "w=2023-01-01 00:00"}
            << QStringList{"w", "y", "x"};
        // Trace: the dated a (2010) and b (2020) come first, oldest first. The undated gone2 and
        // gone1 follow in the order given.
        QTest::newRow("files without a date go last, in their order")
            << QStringList{"gone2", "b=2020-01-01 00:00", "gone1", "a=2010-01-01 00:00"}
            << QStringList{"a", "b", "gone2", "gone1"};
    }
    void sortingByDatePutsTheOldestFirst() {
        QFETCH(QStringList, dated);
        QFETCH(QStringList, sorted);
        QHash<QString, QDateTime> dates;
        QStringList paths;
        for (const QString& entry : dated) {
            // An entry without '=' splits into one part and gets no date, so dates.value returns
            // an invalid QDateTime for it.
            const QStringList parts = entry.split(QLatin1Char('='));
            paths << parts.first();
            if (parts.size() == 2)
                dates.insert(parts.first(), QDateTime::fromString(
                                                parts.last(), QStringLiteral("yyyy-MM-dd hh:mm")));
        }
        int reads = 0;
        // Counts calls so the test can demand that each path's date is looked up exactly once, not
        // on every comparison.
        const DateOf dateOf = [&](const QString& path) {
            ++reads;
            return dates.value(path);
        };
        QCOMPARE(applyListCommand(ListCommand::SortByDateTaken, paths, dateOf), sorted);
        QCOMPARE(reads, paths.size()); // each file read once
    }

    void removingRepeatsKeepsTheFirstOfEach_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("later repeats go, order stays")
            << QStringList{"/p/b.jpg", "/p/a.jpg", "/p/b.jpg", "/p/a.jpg", "/p/c.jpg"}
            << QStringList{"/p/b.jpg", "/p/a.jpg", "/p/c.jpg"};
        // Dot segments, doubled slashes and .. are resolved before comparing, and the first
        // spelling is the one kept.
        QTest::newRow("the same file written two ways is a repeat")
            << QStringList{"/p/a.jpg", "/p/./a.jpg", "/p//a.jpg", "/q/../p/a.jpg"}
            << QStringList{"/p/a.jpg"};
        // Comparison is case-sensitive, so both paths stay.
        QTest::newRow("names differing in letter case are different files")
            << QStringList{"/p/a.jpg", "/p/A.jpg"} << QStringList{"/p/a.jpg", "/p/A.jpg"};
        QTest::newRow("a list without repeats is unchanged")
            << QStringList{"/p/2.jpg", "/p/1.jpg"} << QStringList{"/p/2.jpg", "/p/1.jpg"};
    }
    void removingRepeatsKeepsTheFirstOfEach() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, kept);
        QCOMPARE(applyListCommand(ListCommand::RemoveRepeats, paths, {}), kept);
    }

    void theCountNamesFiles_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Only a count of exactly one takes the singular.
        QTest::newRow("none") << 0 << "0 files";
        QTest::newRow("one is singular") << 1 << "1 file";
        QTest::newRow("many") << 12 << "12 files";
    }
    void theCountNamesFiles() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(entryCountText(count), text);
    }
};

// No widgets are needed, so the test runs under a core application.
QTEST_GUILESS_MAIN(TestListCommands)
#include "tst_listcommands.moc"
