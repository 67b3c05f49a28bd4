// Opening workbooks whose sheets hold values: the values reach the model through the shared
// string table, and a 100,000-row sheet opens in bounded memory.
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/sheets/package/CellsWorkbook.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor::sheets;

namespace {

QString shown(const SheetModel& sheet, int row, int column) {
    const Cell* cell = sheet.cells().find(row, column);
    return cell ? sheet.cells().displayText(*cell) : QStringLiteral("(empty)");
}

// The process's resident and peak resident memory in kB.
qint64 statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Lets the peak figure start again from the present use.
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

class XlsxCellsTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    void sheetsShareTheWorkbooksStrings() {
        const QString path = m_dir->filePath(QStringLiteral("two.xlsx"));
        QVERIFY(cellsworkbook::write(
            path,
            {cellsworkbook::sheetPart("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c>"
                                      "<c r=\"B1\"><v>00123</v></c></row></sheetData>"),
             cellsworkbook::sheetPart("<sheetData><row r=\"2\"><c r=\"C2\" t=\"s\"><v>0</v></c>"
                                      "</row></sheetData>")},
            "<si><t>first</t></si><si><t>second</t></si>"));
        auto book = m_application->openWorkbook(path);
        QCOMPARE(shown(*book->sheet(1), 0, 0), QStringLiteral("second"));
        // A number is shown as the file writes it, leading zeros and all.
        QCOMPARE(shown(*book->sheet(1), 0, 1), QStringLiteral("00123"));
        QCOMPARE(shown(*book->sheet(2), 1, 2), QStringLiteral("first"));
        QCOMPARE(book->sheet(1)->cells().strings(), book->sheet(2)->cells().strings());
        QVERIFY(!book->isModified());
    }

    void opensAHundredThousandRowsInBoundedMemory() {
        const int rows = 100'000;
        const QString path = m_dir->filePath(QStringLiteral("rows.xlsx"));
        QVERIFY(cellsworkbook::write(path, {cellsworkbook::manyRows(rows)},
                                     "<si><t>even</t></si><si><t>odd</t></si>"));
        const qint64 before = statusKb("VmRSS:");
        const bool peakReset = resetPeak();
        QElapsedTimer timer;
        timer.start();
        auto book = m_application->openWorkbook(path);
        const qint64 ms = timer.elapsed();
        const qint64 peak = statusKb("VmHWM:") - before;
        const qint64 kept = statusKb("VmRSS:") - before;
        qInfo("100,000 rows opened in %lld ms; memory kept %lld kB, peak while opening %lld kB%s",
              ms, kept, peak, peakReset ? "" : " (peak not reset: it includes earlier use)");
        auto sheet = book->sheet(1);
        QCOMPARE(sheet->cells().cellCount(), size_t(rows) * 4);
        QCOMPARE(shown(*sheet, rows - 1, 0), QStringLiteral("even"));
        QCOMPARE(shown(*sheet, rows - 1, 1), QStringLiteral("150000"));
        QCOMPARE(shown(*sheet, rows - 2, 2), QStringLiteral("TRUE"));
        QCOMPARE(shown(*sheet, rows - 1, 3), QStringLiteral("Item 100000"));
        QCOMPARE(sheet->rowTop(rows), 15.0 * rows + 15.0 * (rows / 10));
        QCOMPARE(sheet->rowAt(sheet->rowTop(rows - 1) + 1).index, rows - 1);
        QCOMPARE(sheet->columnWidths().runs().size(), size_t(1));
        // The values take about 15 MB and the part's bytes (17 MB) are held while it is read;
        // the allocator keeps some of what was freed. A tree of the part took several hundred.
        QVERIFY2(kept < 64 * 1024, qPrintable(QString::number(kept)));
        if (peakReset)
            QVERIFY2(peak < 128 * 1024, qPrintable(QString::number(peak)));
    }
};

QTEST_GUILESS_MAIN(XlsxCellsTest)
#include "tst_xlsxcells.moc"
