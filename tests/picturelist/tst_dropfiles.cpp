/*
 * Tests dropFiles, which appends dropped paths to a PictureListModel in drop order. A folder is
 * expanded into the files of its tree, its own files first and system folders left out. Anything
 * else is added as the path it is, even if it is missing or no picture. Each test starts from a
 * list holding one.jpg, and the yield callback lets a test change the tree mid-scan.
 */
#include "picturelist/DropFiles.h"
#include "picturelist/PictureListModel.h"

#include "platform/ScriptedMessageBoxService.h"

#include "tests/TreeBuilder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tamblor::picturelist;
using tamblor::platform::ScriptedMessageBoxService;

class TestDropFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void droppedPathsAreAddedInDropOrder_data();
    void droppedPathsAreAddedInDropOrder();
    void pathVanishingDuringTheDropIsPassedOver();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TreeBuilder> m_tree;
    std::unique_ptr<PictureListModel> m_list;
    // Held by value and cleared in init, because QTest reuses one test object and runs init before
    // each function.
    ScriptedMessageBoxService m_boxes;
};

void TestDropFiles::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_tree = std::make_unique<TreeBuilder>(m_dir->path());
    // f1 holds files to list, a ~ and a dot-named file to leave out, and the subfolder sub.
    for (const char* f : {"one.jpg", "two.txt", "three", "f1/a.jpg", "f1/b.doc", "f1/~x.jpg",
                          "f1/.plain", "f1/sub/c.png", "f2/d.gif"})
        m_tree->file(QString::fromLatin1(f));
    m_list = std::make_unique<PictureListModel>();
    m_list->append(m_tree->path(QStringLiteral("one.jpg")));
    m_boxes.clear();
}

void TestDropFiles::droppedPathsAreAddedInDropOrder_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("system");
    QTest::newRow("three files are added as they are, in drop order")
        << QStringList{"three", "two.txt", "one.jpg"} << QStringList{"three", "two.txt", "one.jpg"}
        << QStringList();
    // b.doc is added, so a folder adds its files whatever their extension, and sub's file comes
    // after f1's own.
    QTest::newRow("a folder adds every file of its tree, its own first")
        << QStringList{"f1"} << QStringList{"f1/a.jpg", "f1/b.doc", "f1/sub/c.png"}
        << QStringList();
    QTest::newRow("two folders add their files one after the other")
        << QStringList{"f2", "f1"}
        << QStringList{"f2/d.gif", "f1/a.jpg", "f1/b.doc", "f1/sub/c.png"} << QStringList();
    QTest::newRow("a file and a folder keep the drop order")
        << QStringList{"f2", "two.txt"} << QStringList{"f2/d.gif", "two.txt"} << QStringList();
    QTest::newRow("a missing file is added unchecked")
        << QStringList{"gone.jpg"} << QStringList{"gone.jpg"} << QStringList();
    // Naming f1/sub as a system folder drops c.png but keeps f1's own files.
    QTest::newRow("a dropped folder leaves out the desktop's system folders below it")
        << QStringList{"f1"} << QStringList{"f1/a.jpg", "f1/b.doc"} << QStringList{"f1/sub"};
}

void TestDropFiles::droppedPathsAreAddedInDropOrder() {
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, added);
    QFETCH(QStringList, system);
    QStringList systemPaths;
    for (const QString& s : system)
        systemPaths.append(m_tree->path(s));
    QStringList paths;
    for (const QString& d : dropped)
        paths.append(m_tree->path(d));
    // The yield callback does nothing here.
    dropFiles(
        *m_list, paths, m_boxes, [] {}, systemPaths);
    QStringList expected{m_tree->path(QStringLiteral("one.jpg"))};
    for (const QString& a : added)
        expected.append(m_tree->path(a));
    QCOMPARE(m_list->texts(), expected);
    QVERIFY(m_boxes.boxes().isEmpty());
}

void TestDropFiles::pathVanishingDuringTheDropIsPassedOver() {
    // The first yield happens while f1 is scanned: its subfolder goes, as does the later f2,
    // which is then no folder and is added as the path it is.
    bool removed = false;
    dropFiles(*m_list, {m_tree->path(QStringLiteral("f1")), m_tree->path(QStringLiteral("f2"))},
              m_boxes, [&] {
                  if (removed)
                      return;
                  // The && runs the second removal only if the first succeeded, and once removed
                  // is true later yields return at once.
                  removed = QDir(m_tree->path(QStringLiteral("f1/sub"))).removeRecursively() &&
                            QDir(m_tree->path(QStringLiteral("f2"))).removeRecursively();
              });
    QVERIFY(removed);
    // f2 was gone when reached, so it is added as a plain path, and the removed sub adds nothing.
    QCOMPARE(m_list->texts(), (QStringList{m_tree->path(QStringLiteral("one.jpg")),
                                           m_tree->path(QStringLiteral("f1/a.jpg")),
                                           m_tree->path(QStringLiteral("f1/b.doc")),
                                           m_tree->path(QStringLiteral("f2"))}));
    QVERIFY(m_boxes.boxes().isEmpty());
}

QTEST_GUILESS_MAIN(TestDropFiles)
#include "tst_dropfiles.moc"
