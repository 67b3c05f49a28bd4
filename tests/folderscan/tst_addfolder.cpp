/*
 * Checks how AddFolder scans folders and lists their files. GetSubDirectories2016 grows a list
 * seeded with one folder, written with a trailing slash, into every folder below it, level by
 * level, and calls the given callback while it walks. imagePathsInFolder and ListFilesInFolder
 * then list the files in each folder that match a wildcard pattern, and can reuse what the walk
 * read through a FolderCache. Each test builds its tree with TreeBuilder in a fresh temporary
 * folder and compares the lists; other tests cover the helpers for name patterns, unsafe
 * characters, file kinds, attributes and the desktop's system folders. Scans that should report
 * nothing must leave the box service empty.
 */
#include "folderscan/AddFolder.h"
#include "folderscan/FileAttributes.h"
#include "folderscan/FolderListing.h"
#include "folderscan/IsDirectory.h"

#include "platform/ScriptedMessageBoxService.h"

#include "tests/TreeBuilder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor::folderscan;
using tamblor::platform::ScriptedMessageBoxService;

class TestAddFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scanListsFoldersLevelByLevel();
    void scanLeavesOutUnsafeFolderNames_data();
    void scanLeavesOutUnsafeFolderNames();
    void scanDropsFolderThatVanishesMidway();
    void scanDoesNotFollowLinksBackIntoTheWalk();
    void scanNeverOpensFifo();
    void filePassUsesWhatTheWalkRead();
    void rootFolderEntriesCollapseToSingleSlash();
    void folderFilesFollowNameAndAttributeRules();
    void listingMatchesPattern_data();
    void listingMatchesPattern();
    void folderListingMatchesAsTheNamesTextDoes_data();
    void folderListingMatchesAsTheNamesTextDoes();
    void existingFileTest_data();
    void existingFileTest();
    void unsafeCharacters_data();
    void unsafeCharacters();
    void attributesFollowTheFileSystem_data();
    void attributesFollowTheFileSystem();
    void scanLeavesOutTheDesktopsSystemFolders_data();
    void scanLeavesOutTheDesktopsSystemFolders();
    void theDesktopsSystemFoldersFollowItsSettings_data();
    void theDesktopsSystemFoldersFollowItsSettings();

private:
    QStringList scan(const QString& folder);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TreeBuilder> m_tree;
    ScriptedMessageBoxService m_boxes;
};

// A new temporary folder for each test, so every tree starts empty, and the box list is cleared so
// box checks see only this test's boxes.
void TestAddFolder::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_tree = std::make_unique<TreeBuilder>(m_dir->path());
    m_boxes.clear();
}

void TestAddFolder::cleanup() {
    // Names that are not UTF-8 and folders without permissions defeat QDir's removal.
    m_dir->setAutoRemove(false);
    QProcess::execute(QStringLiteral("chmod"),
                      {QStringLiteral("-R"), QStringLiteral("u+rwx"), m_dir->path()});
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_dir->path()});
}

// Seeds the list with the folder plus a trailing slash, the form every entry of the result keeps,
// and passes a callback that does nothing.
QStringList TestAddFolder::scan(const QString& folder) {
    QStringList folders{folder + QLatin1Char('/')};
    AddFolder::GetSubDirectories2016(folders, true, m_boxes, [] {});
    return folders;
}

// Expected order: the root, then each level in turn; within a level names sort without regard to
// case and with numbers by value, so "a" comes before "A2" and "a9" before "a10".
void TestAddFolder::scanListsFoldersLevelByLevel() {
    for (const char* f : {"b/b2/deep/x", "a/a10/x", "a/a9/x", "A2/x", "c/x"})
        m_tree->file(QString::fromLatin1(f));
    const QString r = m_tree->root() + QLatin1Char('/');
    const QStringList expected{r,           r + "a/",     r + "A2/",   r + "b/",        r + "c/",
                               r + "a/a9/", r + "a/a10/", r + "b/b2/", r + "b/b2/deep/"};
    QCOMPARE(scan(m_tree->root()), expected);
    QVERIFY(m_boxes.boxes().isEmpty());
}

void TestAddFolder::scanLeavesOutUnsafeFolderNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("a folder with a control character is skipped") << QByteArray("bad\x01name");
    QTest::newRow("a folder with DEL is skipped") << QByteArray("bad\x7fname");
    QTest::newRow("a folder with a C1 control character is skipped")
        << QByteArray("bad\xc2\x85name");
    QTest::newRow("a folder with a question mark is skipped") << QByteArray("what?");
    QTest::newRow("a folder whose name is not UTF-8 is skipped") << QByteArray("bad\xff\xfe");
}

void TestAddFolder::scanLeavesOutUnsafeFolderNames() {
    QFETCH(QByteArray, name);
    m_tree->rawFolder(name);
    // The folder inside the unsafe one must not show up either, because the scan does not go below
    // a name it skips.
    m_tree->rawFolder(name + "/below");
    m_tree->folder(QStringLiteral("good"));
    const QString r = m_tree->root() + QLatin1Char('/');
    // Only the root and "good/" remain, and no box is shown.
    QCOMPARE(scan(m_tree->root()), (QStringList{r, r + "good/"}));
    QVERIFY(m_boxes.boxes().isEmpty());
}

void TestAddFolder::scanDropsFolderThatVanishesMidway() {
    m_tree->folder(QStringLiteral("a/gone"));
    m_tree->folder(QStringLiteral("b/stays"));
    const QString r = m_tree->root() + QLatin1Char('/');
    QStringList folders{r};
    bool removed = false;
    // The callback runs during the walk; on its first call it deletes "a" with everything in it.
    AddFolder::GetSubDirectories2016(folders, true, m_boxes, [&] {
        if (!removed)
            removed = QDir(r + "a").removeRecursively();
    });
    QVERIFY(removed);
    // Neither "a/" nor "a/gone/" is in the result, "b" is walked as usual, and the vanished folder
    // raises no box.
    QCOMPARE(folders, (QStringList{r, r + "b/", r + "b/stays/"}));
    QVERIFY(m_boxes.boxes().isEmpty());
}

void TestAddFolder::scanDoesNotFollowLinksBackIntoTheWalk() {
    m_tree->file(QStringLiteral("loop/a.jpg"));
    m_tree->file(QStringLiteral("loop/inner/b.jpg"));
    m_tree->file(QStringLiteral("elsewhere/c.jpg"));
    // Two loops would double the folder list at every level; a link to a folder outside the
    // walk is followed as a folder.
    m_tree->symlink(".", "loop/the-very-same-folder");
    m_tree->symlink("..", "loop/inner/up");
    m_tree->symlink("../elsewhere", "loop/outside");
    const QStringList folders = scan(m_tree->path(QStringLiteral("loop")));
    // The two real folders and the link that leads outside appear once each; neither looping link
    // appears.
    QCOMPARE(folders, (QStringList{m_tree->path(QStringLiteral("loop/")),
                                   m_tree->path(QStringLiteral("loop/inner/")),
                                   m_tree->path(QStringLiteral("loop/outside/"))}));
    // The files of the linked folder are listed under the link's path, not under its target's.
    QCOMPARE(AddFolder::imagePathsInFolder(folders.last().chopped(1), QStringLiteral("*.jpg")),
             QStringList{folders.last() + QStringLiteral("c.jpg")});
}

void TestAddFolder::scanNeverOpensFifo() {
    // Two FIFOs, one with an image name and one standing where a folder could be, next to one real
    // image.
    m_tree->fifo("pipe.jpg");
    m_tree->fifo("pipedir");
    m_tree->file(QStringLiteral("real.jpg"));
    // Opening either FIFO for reading would block this test forever.
    QCOMPARE(scan(m_tree->root()), QStringList{m_tree->root() + QLatin1Char('/')});
    // ListFilesInFolder returns bare file names; the FIFO is left out even though "pipe.jpg"
    // matches "*.*".
    QCOMPARE(AddFolder::ListFilesInFolder(m_tree->root(), QStringLiteral("*.*")),
             QStringList{QStringLiteral("real.jpg")});
    // Asking for the files of a FIFO gives an empty list.
    QCOMPARE(AddFolder::ListFilesInFolder(m_tree->path(QStringLiteral("pipedir")),
                                          QStringLiteral("*.*")),
             QStringList());
    QStringList fifoAsFolder{m_tree->path(QStringLiteral("pipedir/"))};
    // Seeded with the FIFO itself, the walk keeps the seed and adds nothing below it.
    AddFolder::GetSubDirectories2016(fifoAsFolder, true, m_boxes, [] {});
    QCOMPARE(fifoAsFolder, QStringList{m_tree->path(QStringLiteral("pipedir/"))});
}

void TestAddFolder::filePassUsesWhatTheWalkRead() {
    for (const char* f : {"x.jpg", "a/y.jpg", "b/z.jpg", "a/deep/w.jpg"})
        m_tree->file(QString::fromLatin1(f));
    // Filled by the walk and read by the file pass that follows it.
    FolderCache cache;
    QStringList folders{m_tree->root() + QLatin1Char('/')};
    AddFolder::GetSubDirectories2016(
        folders, true, m_boxes, [] {}, &cache);
    // Changes after the walk stay unseen: every folder was read once, by the walk.
    QVERIFY(QFile::remove(m_tree->path(QStringLiteral("a/y.jpg"))));
    m_tree->file(QStringLiteral("b/late.jpg"));
    QStringList paths;
    for (const QString& folder : folders)
        paths += AddFolder::imagePathsInFolder(folder.chopped(1), QStringLiteral("*.jpg"), &cache);
    // The paths follow the walk's folder order, still include a/y.jpg, which was removed after the
    // walk, and leave out b/late.jpg, which was added after it.
    QCOMPARE(paths, (QStringList{m_tree->path(QStringLiteral("x.jpg")),
                                 m_tree->path(QStringLiteral("a/y.jpg")),
                                 m_tree->path(QStringLiteral("b/z.jpg")),
                                 m_tree->path(QStringLiteral("a/deep/w.jpg"))}));
    // A folder the walk did not read, or asked for out of turn, is read afresh.
    QCOMPARE(AddFolder::imagePathsInFolder(m_tree->path(QStringLiteral("b")),
                                           QStringLiteral("*.jpg"), &cache),
             (QStringList{m_tree->path(QStringLiteral("b/late.jpg")),
                          m_tree->path(QStringLiteral("b/z.jpg"))}));
}

void TestAddFolder::rootFolderEntriesCollapseToSingleSlash() {
    // The chosen root gives the seed "//"; entries keep the double until the final paths.
    QStringList folders{QStringLiteral("//")};
    AddFolder::GetSubDirectories2016(folders, false, m_boxes, [] {});
    // For a temporary root such as "/tmp/abc", section 1 is "tmp", the first folder below the file
    // system root.
    const QString top = m_tree->root().section(QLatin1Char('/'), 1, 1);
    QCOMPARE(folders.first(), QStringLiteral("//"));
    // The walk from "//" lists that folder as "//tmp/", keeping the double slash.
    QVERIFY(folders.contains(QStringLiteral("//") + top + QLatin1Char('/')));
    m_tree->file(QStringLiteral("a.jpg"));
    // Asked for with a leading "//", the listing returns the file path with a single leading
    // slash, as m_tree->path gives it.
    QCOMPARE(
        AddFolder::imagePathsInFolder(QLatin1Char('/') + m_tree->root(), QStringLiteral("*.*")),
        QStringList{m_tree->path(QStringLiteral("a.jpg"))});
}

void TestAddFolder::folderFilesFollowNameAndAttributeRules() {
    for (const char* f : {"b.jpg", "A.JPG", "img10.jpg", "img2.jpg", "~tmp.jpg", ".hidden.jpg",
                          "note.txt", "c\x02.jpg"})
        m_tree->file(QString::fromLatin1(f));
    m_tree->file(QStringLiteral(".ro.jpg"), 0444);
    m_tree->rawFile("\xff\xfe.jpg");
    m_tree->symlink("b.jpg", ".link.jpg");
    m_tree->symlink("missing.jpg", "dangling.jpg");
    m_tree->folder(QStringLiteral("folder.jpg"));
    const QString r = m_tree->root();
    // Hidden plain files (34) are left out; a read-only (35) or linked (1058) one is added.
    const QStringList expected{r + "/.link.jpg", r + "/.ro.jpg",  r + "/A.JPG",    r + "/b.jpg",
                               r + "/c\x02.jpg", r + "/img2.jpg", r + "/img10.jpg"};
    // Left out are "~tmp.jpg", ".hidden.jpg", "note.txt", the name that is not UTF-8, the dangling
    // link and the folder called "folder.jpg"; the file whose name has a control character stays,
    // unlike such folder names, and sorting puts "A.JPG" between dot-names and "b.jpg", and img2
    // before img10.
    QCOMPARE(AddFolder::imagePathsInFolder(r, QStringLiteral("*.jpg")), expected);
}

// "*.*" matches even a name without a dot and "*" matches everything; extensions compare without
// case, but the name has to end in exactly the pattern's extension.
void TestAddFolder::listingMatchesPattern_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("star dot star matches a name without a dot") << "README"
                                                                << "*.*" << true;
    QTest::newRow("an extension matches in any letter case") << "a.JpG"
                                                             << "*.jpg" << true;
    QTest::newRow("a longer extension does not match") << "a.jpeg"
                                                       << "*.jpg" << false;
    QTest::newRow("a dot-file with the extension matches") << ".x.jpg"
                                                           << "*.jpg" << true;
    // "*..jpg" asks for "..jpg" at the end, which "a.jpg" does not have.
    QTest::newRow("a typed leading dot matches no ordinary name") << "a.jpg"
                                                                  << "*..jpg" << false;
    QTest::newRow("a question mark stands for one character") << "a1.png"
                                                              << "a?.png" << true;
    QTest::newRow("non-ASCII letters match across case") << "Ä.ÖL"
                                                         << "*.öl" << true;
    QTest::newRow("the star alone matches everything") << "x"
                                                       << "*" << true;
}

void TestAddFolder::listingMatchesPattern() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(AddFolder::matchesPattern(name, pattern), matches);
}

// Each row also creates the file, so the folder listing must agree with matchesPattern on the same
// name.
void TestAddFolder::folderListingMatchesAsTheNamesTextDoes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("an ASCII name matches its extension in another case") << "a.JpG"
                                                                         << "*.jpg" << true;
    QTest::newRow("an ASCII name shorter than the ending does not match") << "jpg"
                                                                          << "*.jpg" << false;
    QTest::newRow("an ASCII name with a longer extension does not match") << "a.jpeg"
                                                                          << "*.jpg" << false;
    QTest::newRow("an ASCII name matches a pattern with a question mark") << "ab.jpg"
                                                                          << "*b.j?g" << true;
    // U+212A, the Kelvin sign, folds to "k" under Unicode case folding, so the pattern ending in
    // it matches "photo.k".
    QTest::newRow("an ASCII name matches a Kelvin sign that folds to k")
        << "photo.k" << QStringLiteral("*.\u212A") << true;
    QTest::newRow("a non-ASCII name matches across case") << "Ä.ÖL"
                                                          << "*.öl" << true;
    QTest::newRow("a non-ASCII name with another ending does not match") << "Ä.ÖL"
                                                                         << "*.jpg" << false;
}

void TestAddFolder::folderListingMatchesAsTheNamesTextDoes() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    m_tree->file(name);
    QCOMPARE(AddFolder::matchesPattern(name, pattern), matches);
    // Listing the folder gives the bare name exactly when matchesPattern says it matches.
    QCOMPARE(AddFolder::ListFilesInFolder(m_tree->root(), pattern),
             matches ? QStringList{name} : QStringList());
}

void TestAddFolder::existingFileTest_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("exists");
    QTest::newRow("a regular file exists") << "file" << true;
    QTest::newRow("a link to a file exists") << "link" << true;
    QTest::newRow("a folder is no existing file") << "folder" << false;
    QTest::newRow("a FIFO is no existing file") << "fifo" << false;
    QTest::newRow("a missing path is no existing file") << "missing" << false;
    QTest::newRow("a dangling link is no existing file") << "dangling" << false;
}

void TestAddFolder::existingFileTest() {
    QFETCH(QString, relative);
    QFETCH(bool, exists);
    // All five entries exist in every row; only the row's path is checked.
    m_tree->file(QStringLiteral("file"));
    m_tree->symlink("file", "link");
    m_tree->symlink("nothing", "dangling");
    m_tree->folder(QStringLiteral("folder"));
    m_tree->fifo("fifo");
    // A link to a file counts as an existing file, but a dangling link, a folder and a FIFO do
    // not; IsDirectory is true only for the real folder.
    QCOMPARE(AddFolder::IsExistingFile(m_tree->path(relative)), exists);
    QCOMPARE(IsDirectory(m_tree->path(relative)), relative == QLatin1String("folder"));
}

// The C1 range is unsafe up to U+009F, and U+00A0 marks its end; tab, DEL and '?' are unsafe,
// while letters beyond ASCII are not.
void TestAddFolder::unsafeCharacters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unsafe");
    QTest::newRow("plain letters are safe") << "Photos 2021" << false;
    QTest::newRow("letters beyond ASCII are safe") << "Fotos Köln" << false;
    QTest::newRow("a tab is unsafe") << "a\tb" << true;
    QTest::newRow("DEL is unsafe") << "a\x7f" << true;
    QTest::newRow("a C1 control character is unsafe") << QString(QChar(0x9f)) << true;
    QTest::newRow("the first character after the C1 range is safe")
        << QString(QChar(0xa0)) << false;
    QTest::newRow("a question mark is unsafe") << "why?" << true;
}

void TestAddFolder::unsafeCharacters() {
    QFETCH(QString, name);
    QFETCH(bool, unsafe);
    QCOMPARE(AddFolder::HasUnsafeCharacters(name), unsafe);
}

// The values add up from the flags the rows name: archive 32, hidden adds 2 (34), read-only adds 1
// (35), a directory is 16, a hidden one 16 + 2 = 18, and a link to a folder 16 + 1024 = 1040.
void TestAddFolder::attributesFollowTheFileSystem_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("attributes");
    QTest::newRow("a plain file is archive") << "plain" << 32;
    QTest::newRow("a writable dot-file is hidden and archive") << ".dot" << 34;
    QTest::newRow("a read-only dot-file adds read-only") << ".ro" << 35;
    QTest::newRow("a folder is directory") << "dir" << 16;
    QTest::newRow("a hidden folder is hidden and directory") << ".dir" << 18;
    QTest::newRow("a link to a folder adds the reparse point") << "dirlink" << 1040;
}

void TestAddFolder::attributesFollowTheFileSystem() {
    QFETCH(QString, relative);
    QFETCH(int, attributes);
    m_tree->file(QStringLiteral("plain"));
    m_tree->file(QStringLiteral(".dot"));
    m_tree->file(QStringLiteral(".ro"), 0444);
    m_tree->folder(QStringLiteral("dir"));
    m_tree->folder(QStringLiteral(".dir"));
    m_tree->symlink("dir", "dirlink");
    QCOMPARE(fileAttributes(m_tree->path(relative)), std::optional<int>(attributes));
    // A trailing slash on the path does not change the answer.
    QCOMPARE(fileAttributes(m_tree->path(relative) + QLatin1Char('/')),
             std::optional<int>(attributes));
}

void TestAddFolder::scanLeavesOutTheDesktopsSystemFolders_data() {
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QStringList>("expected");
    // Paths relative to the tree root; the test turns them into full paths.
    const QStringList desktop{"home/.local/share/Trash", "home/.cache"};
    // Only the full paths given count: "docs/Trash/" is kept although it is called Trash, and
    // ".local/share/" is kept while its Trash is dropped.
    QTest::newRow("the Trash and the cache are left out with all below them")
        << "home" << desktop
        << QStringList{"", ".local/", "docs/", ".local/share/", "docs/Trash/", "docs/Trash/x/"};
    QTest::newRow("without system folders both are scanned as before")
        << "home" << QStringList()
        << QStringList{"",
                       ".cache/",
                       ".local/",
                       "docs/",
                       ".cache/thumbnails/",
                       ".local/share/",
                       "docs/Trash/",
                       ".cache/thumbnails/normal/",
                       ".local/share/Trash/",
                       "docs/Trash/x/",
                       ".local/share/Trash/files/"};
    // With "home/docs" as the system folder, docs and everything below it are gone, while .cache
    // and the Trash are scanned again.
    QTest::newRow("a cache whose name has no dot is left out too")
        << "home" << QStringList{"home/docs"}
        << QStringList{"",
                       ".cache/",
                       ".local/",
                       ".cache/thumbnails/",
                       ".local/share/",
                       ".cache/thumbnails/normal/",
                       ".local/share/Trash/",
                       ".local/share/Trash/files/"};
    // Scanning a system folder itself still lists the seed but nothing below it.
    QTest::newRow("the chosen folder being the Trash lists nothing below it")
        << "home/.local/share/Trash" << desktop << QStringList{""};
}

void TestAddFolder::scanLeavesOutTheDesktopsSystemFolders() {
    QFETCH(QString, scanned);
    QFETCH(QStringList, system);
    QFETCH(QStringList, expected);
    for (const char* f : {"home/.local/share/Trash/files/a.jpg",
                          "home/.cache/thumbnails/normal/b.png", "home/docs/Trash/x/c.jpg"})
        m_tree->file(QString::fromLatin1(f));
    QStringList systemPaths;
    for (const QString& s : system)
        systemPaths << m_tree->path(s);
    // Built from full paths and passed as the last argument of the walk; the argument before it
    // gives no cache.
    const SystemFolders folders(systemPaths);
    QStringList found{m_tree->path(scanned) + QLatin1Char('/')};
    AddFolder::GetSubDirectories2016(
        found, true, m_boxes, [] {}, nullptr, &folders);
    QStringList want;
    for (const QString& e : expected)
        want << m_tree->path(scanned) + QLatin1Char('/') + e;
    QCOMPARE(found, want);
    QVERIFY(m_boxes.boxes().isEmpty());
    if (!system.isEmpty())
        QCOMPARE(fileAttributes(m_tree->path(system.first()), folders), std::optional<int>(22));
}

void TestAddFolder::theDesktopsSystemFoldersFollowItsSettings_data() {
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("cacheHome");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("by default below the home folder")
        << QByteArray() << QByteArray()
        << QStringList{"/home/u/.local/share/Trash", "/home/u/.cache"};
    // The cache setting is used as it stands, while the Trash goes below the data setting.
    QTest::newRow("where the desktop's settings move them")
        << QByteArray("/data/u") << QByteArray("/var/cache/u")
        << QStringList{"/data/u/Trash", "/var/cache/u"};
}

void TestAddFolder::theDesktopsSystemFoldersFollowItsSettings() {
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, cacheHome);
    QFETCH(QStringList, expected);
    // Saves the three variables before the test changes them.
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME"),
                     cache = qgetenv("XDG_CACHE_HOME");
    qputenv("HOME", "/home/u");
    dataHome.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", dataHome);
    cacheHome.isEmpty() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", cacheHome);
    // ofDesktop builds its paths from HOME, XDG_DATA_HOME and XDG_CACHE_HOME, following the XDG
    // Base Directory rules: Trash below the data home, which defaults to $HOME/.local/share, and
    // the cache home itself, which defaults to $HOME/.cache.
    const QStringList found = SystemFolders::ofDesktop();
    // The environment is restored before QCOMPARE, because a failed QCOMPARE returns from the test
    // at once and would leave the changed values behind for later tests.
    qputenv("HOME", home);
    // A null value from qgetenv is taken to mean the variable was not set, so it is unset again.
    data.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data);
    cache.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", cache);
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(TestAddFolder)
#include "tst_addfolder.moc"
