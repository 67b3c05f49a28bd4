/*
 * Checks that ZipWriter writes archives that libzip, with its consistency checks, and the unzip
 * tool both accept. Before each test function or data row, init opens a fresh, truncated out.zip
 * in a new temporary folder. The test then drives one writer on that descriptor through begin,
 * then write or copy, an optional complete, and finally finish. reopened() closes the descriptor
 * and hands the file to libzip to be checked. Every entry is stored uncompressed, with its size
 * equal to its compressed size and its CRC computed beforehand with libdeflate.
 */
#include "sheets/model/ModelError.h"
#include "sheets/package/ZipWriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <libdeflate.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>

using namespace tamblor::sheets;

namespace {

// How an entry's bytes reach the writer.
enum class Way { Written, CompletedAfter, CopiedFromSameFileSystem, CopiedFromMemoryFile };

// Computes the CRC-32 the archive records for an entry, starting from 0, so a test can fill
// Entry.crc before the bytes are written.
std::uint32_t crcOf(const QByteArray& bytes) {
    return libdeflate_crc32(0, bytes.constData(), size_t(bytes.size()));
}

} // namespace

// Registers Way so that a QTest data column can carry it.
Q_DECLARE_METATYPE(Way)

class ZipWriterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The archive's path, which libzip and unzip open again once the writer is done.
    QString m_path;
    // The descriptor the writer writes to. reopened() and cleanup set it to -1 after closing it,
    // so it is never closed twice.
    int m_fd = -1;

    // A file holding `bytes` after 100 other bytes, on the test folder's file system or in memory.
    int sourceFile(const QByteArray& bytes, bool inMemory) {
        // The in-memory choice gives copy() a source that is not on the test folder's file system,
        // whereas the regular file sits beside out.zip.
        int fd = inMemory ? ::memfd_create("zipwriter-source", MFD_CLOEXEC)
                          : ::open(QFile::encodeName(m_dir->filePath("source")).constData(),
                                   O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The 100 filler bytes make copy() start at offset 100, so a writer that ignored the
        // offset would copy 'p's and fail the comparison.
        QByteArray all = QByteArray(100, 'p') + bytes;
        // A failed open or a short write aborts the whole test run rather than just one row.
        if (fd < 0 || ::write(fd, all.constData(), size_t(all.size())) != all.size())
            qFatal("cannot write the source file");
        // The caller owns the returned descriptor and must close it.
        return fd;
    }

    // The archive as libzip reads it with its consistency checks; null when it refuses it.
    zip_t* reopened() {
        ::close(m_fd);
        // Marks the descriptor closed so that cleanup does not close it again.
        m_fd = -1;
        int error = 0;
        // ZIP_CHECKCONS makes libzip check the archive's consistency as it opens it. The error
        // code is dropped because a null return is all the tests look at.
        return zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    }

private slots:
    // Runs before every test function and every data row, so each one starts from an empty archive
    // file.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("out.zip"));
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        QVERIFY(m_fd >= 0);
    }
    // Closes the descriptor only when no earlier call to reopened() has already done so.
    void cleanup() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    void readsBackWhatWasWritten_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Way>("way");
        const QByteArray some = QByteArray("picture bytes ").repeated(5000);
        QTest::newRow("a stored entry written from memory")
            << "xl/media/image1.png" << Way::Written;
        QTest::newRow("an entry whose CRC and size are known only after its bytes")
            << "xl/media/image2.bmp" << Way::CompletedAfter;
        QTest::newRow("a name outside ASCII, flagged as UTF-8")
            << QStringLiteral("xl/media/bild-\u00e4\u00f6\u00fc.png") << Way::Written;
        QTest::newRow("bytes copied from a file on the same file system")
            << "xl/media/image3.jpeg" << Way::CopiedFromSameFileSystem;
        QTest::newRow("bytes copied from a file the kernel cannot copy from in place")
            << "xl/media/image4.jpeg" << Way::CopiedFromMemoryFile;
    }
    // The entry under test is the second one, so its bytes start after another entry rather than
    // at offset 0.
    void readsBackWhatWasWritten() {
        QFETCH(QString, name);
        QFETCH(Way, way);
        const QByteArray bytes = QByteArray("picture bytes ").repeated(5000);
        const QByteArray before = "before";
        ZipWriter writer(m_fd);
        ZipWriter::Entry first{.name = "first.txt", .crc = crcOf(before)};
        // Equal size and compressed size describe a stored entry. Here that is the 6 bytes of
        // "before".
        first.size = first.compressedSize = std::uint64_t(before.size());
        writer.begin(first);
        writer.write(before.constData(), before.size());
        ZipWriter::Entry entry{.name = name.toUtf8(), .crc = crcOf(bytes)};
        entry.size = entry.compressedSize = std::uint64_t(bytes.size());
        // Here the size stays at 70,000 (14 bytes repeated 5000 times), while the CRC and
        // compressed size start at 0 and are supplied later through complete().
        if (way == Way::CompletedAfter)
            entry.crc = entry.compressedSize = 0;
        writer.begin(entry);
        if (way == Way::Written || way == Way::CompletedAfter) {
            writer.write(bytes.constData(), bytes.size());
        } else {
            // Copies the 70,000 bytes that follow the filler, from offset 100 of the source file.
            int source = sourceFile(bytes, way == Way::CopiedFromMemoryFile);
            writer.copy(source, 100, bytes.size());
            ::close(source);
        }
        if (way == Way::CompletedAfter)
            writer.complete(crcOf(bytes), std::uint64_t(bytes.size()));
        // Must run before reopened() closes the descriptor, or libzip would see an unfinished
        // file.
        writer.finish();

        zip_t* archive = reopened();
        QVERIFY2(archive, "libzip refuses the archive");
        // zip_discard closes the archive on every way out of the function, including a failing
        // QCOMPARE that returns early.
        std::unique_ptr<zip_t, void (*)(zip_t*)> closer(archive, zip_discard);
        // Expects two entries: first.txt at index 0 and the entry under test at index 1.
        QCOMPARE(zip_get_num_entries(archive, 0), zip_int64_t(2));
        // Strict decoding reads a name as UTF-8 only when its flag says so.
        QCOMPARE(QString::fromUtf8(zip_get_name(archive, 1, ZIP_FL_ENC_STRICT)), name);
        zip_file_t* file = zip_fopen_index(archive, 1, 0);
        QVERIFY(file);
        // The buffer has 10 spare bytes, so an entry that yielded more than it should would show
        // up in got.
        QByteArray read(bytes.size() + 10, '\0');
        const zip_int64_t got = zip_fread(file, read.data(), zip_uint64_t(read.size()));
        zip_fclose(file); // the CRC is checked at the end of the entry
        QCOMPARE(got, zip_int64_t(bytes.size()));
        QVERIFY(read.left(int(got)) == bytes);
        // Runs unzip with -t (test) and -qq (quiet). An exit status of 0 means it found no errors.
        // The unzip program must be on PATH.
        QCOMPARE(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), m_path}), 0);
    }

    // Past 65,535 entries the end record cannot hold the count: the zip64 records must.
    void countsMoreEntriesThanSixteenBitsHoldInZip64Records() {
        // 70,000 is more than 65,535, the largest entry count the 16-bit field of the end record
        // can hold.
        constexpr int kCount = 70000;
        ZipWriter writer(m_fd);
        for (int i = 0; i < kCount; ++i) {
            // Each entry holds the decimal digits of its index, so the last one, e69999, holds the
            // 5 bytes "69999".
            const QByteArray bytes = QByteArray::number(i);
            ZipWriter::Entry entry{.name = "e" + QByteArray::number(i), .crc = crcOf(bytes)};
            entry.size = entry.compressedSize = std::uint64_t(bytes.size());
            writer.begin(entry);
            writer.write(bytes.constData(), bytes.size());
        }
        writer.finish();
        zip_t* archive = reopened();
        QVERIFY2(archive, "libzip refuses the archive");
        QCOMPARE(zip_get_num_entries(archive, 0), zip_int64_t(kCount));
        zip_stat_t stat;
        QCOMPARE(zip_stat(archive, "e69999", 0, &stat), 0);
        QCOMPARE(stat.size, zip_uint64_t(5));
        zip_discard(archive);
    }

    // The source holds 100 filler bytes plus the 5 bytes of "short", 105 in all. A copy of 1000
    // bytes from offset 100 would need 1100, so copy() must throw ModelError.
    void refusesACopyPastTheEndOfItsSource() {
        int source = sourceFile("short", false);
        ZipWriter writer(m_fd);
        writer.begin(ZipWriter::Entry{.name = "x", .compressedSize = 1000, .size = 1000});
        QVERIFY_THROWS_EXCEPTION(ModelError, writer.copy(source, 100, 1000));
        ::close(source);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(ZipWriterTest)
#include "tst_zipwriter.moc"
