/*
 * Checks the workbook model's sheet handling through a SheetsApplication whose storage refuses to
 * save. It covers the first sheet, where new sheets go and how they are numbered, which sheet
 * becomes active after a deletion, what a deleted sheet and its pictures still allow, and how a
 * failed save leaves the workbook. init gives each test a fresh temporary folder, application and
 * workbook, so no state crosses tests. Sheets are addressed by a 1-based position in the order
 * sheets() yields them.
 */
#include "sheets/model/SheetsApplication.h"
#include "tests/TestData.h"
#include "tests/sheets/model/RefusingStorage.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;

namespace {

// Collects names in the order sheets() yields them, which the tests treat as display order, so a
// whole arrangement can be checked with one QCOMPARE.
QStringList sheetNames(const WorkbookModel& workbook) {
    QStringList names;
    for (const auto& sheet : workbook.sheets())
        names.append(sheet->name());
    return names;
}

} // namespace

class WorkbookModelTest : public QObject {
    Q_OBJECT

    RefusingStorage m_storage;
    // Declared after m_storage and before m_application, so both the storage the application
    // refers to and the folder its image store uses are destroyed after the application.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    std::shared_ptr<WorkbookModel> m_workbook;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        m_workbook = m_application->addWorkbook();
    }

    void startsWithOneSheetUnmodified() {
        QCOMPARE(m_workbook->name(), QStringLiteral("Book1"));
        QCOMPARE(sheetNames(*m_workbook), QStringList{QStringLiteral("Sheet1")});
        QCOMPARE(m_workbook->activeSheet()->name(), QStringLiteral("Sheet1"));
        QVERIFY(!m_workbook->isModified());
        QVERIFY(m_workbook->filePath().isEmpty());
    }

    // Each new sheet goes just before the active one and becomes active. With Sheet1 active,
    // Sheet2 lands before it, then Sheet3 lands before Sheet2. Activating position 3 (Sheet1) and
    // adding then puts Sheet4 between Sheet2 and Sheet1.
    void addsSheetsBeforeTheActiveOneAndActivatesThem() {
        auto second = m_workbook->addSheet();
        auto third = m_workbook->addSheet();
        QCOMPARE(sheetNames(*m_workbook), (QStringList{"Sheet3", "Sheet2", "Sheet1"}));
        QCOMPARE(m_workbook->activeSheet(), third);
        m_workbook->activateSheet(*m_workbook->sheet(3));
        m_workbook->addSheet();
        QCOMPARE(sheetNames(*m_workbook), (QStringList{"Sheet3", "Sheet2", "Sheet4", "Sheet1"}));
        QVERIFY(m_workbook->isModified());
    }

    // Sheet numbers come from a counter that does not go back and that skips names already in use,
    // compared without regard to case. Renaming Sheet1 to sheet3 and adding Sheet2 makes the next
    // name Sheet4. Deleting Sheet2 still gives Sheet3 next, not Sheet2 again.
    void countsSheetNamesUpOverTheWorkbooksLife_data() {
        QTest::addColumn<QString>("renameFirstTo");
        QTest::addColumn<bool>("deleteAdded");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a deleted sheet's number is not used again")
            << QString() << true << QStringLiteral("Sheet3");
        QTest::newRow("a name in use is skipped")
            << QStringLiteral("sheet3") << false << QStringLiteral("Sheet4");
    }
    void countsSheetNamesUpOverTheWorkbooksLife() {
        QFETCH(QString, renameFirstTo);
        QFETCH(bool, deleteAdded);
        QFETCH(QString, expected);
        if (!renameFirstTo.isEmpty())
            m_workbook->sheet(1)->setName(renameFirstTo);
        auto added = m_workbook->addSheet(); // Sheet2
        if (deleteAdded)
            m_workbook->deleteSheet(*added);
        QCOMPARE(m_workbook->addSheet()->name(), expected);
    }

    // Deleting the added, active sheet makes the first sheet active again. Deleting the only
    // remaining sheet must throw a ModelError whose description mentions keeping at least one
    // sheet.
    void deletesSheetsButNeverTheLast() {
        auto first = m_workbook->sheet(1);
        auto added = m_workbook->addSheet();
        m_workbook->deleteSheet(*added);
        QCOMPARE(m_workbook->sheetCount(), 1);
        QCOMPARE(m_workbook->activeSheet(), first);
        try {
            m_workbook->deleteSheet(*first);
            QFAIL("the last sheet was deleted");
        } catch (const ModelError& error) {
            QVERIFY(error.description().contains(QStringLiteral("at least one sheet")));
        }
    }

    // A deleted sheet is detached from its workbook. Setters on it and on its pictures throw,
    // while getters still answer: the picture from red.png keeps its width of 24.
    void deletedSheetsAndTheirPicturesRefuseChanges() {
        auto added = m_workbook->addSheet();
        auto picture = added->insertPicture(testDataPath(QStringLiteral("images/red.png")));
        m_workbook->deleteSheet(*added);
        QVERIFY(!added->workbook());
        QVERIFY_THROWS_EXCEPTION(ModelError, added->setName(QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(ModelError, picture->setTop(10));
        QCOMPARE(picture->width(), 24.0);
    }

    // Positions are 1-based in display order Sheet3, Sheet2, Sheet1. Both rows expect Sheet2,
    // reached from opposite sides.
    void deletingTheActiveSheetActivatesItsNeighbour_data() {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("active");
        // Sheets: Sheet3, Sheet2, Sheet1.
        QTest::newRow("the first sheet gives way to the next") << 1 << QStringLiteral("Sheet2");
        QTest::newRow("the last sheet gives way to the one before")
            << 3 << QStringLiteral("Sheet2");
    }
    void deletingTheActiveSheetActivatesItsNeighbour() {
        QFETCH(int, deleted);
        QFETCH(QString, active);
        m_workbook->addSheet();
        m_workbook->addSheet();
        auto sheet = m_workbook->sheet(deleted);
        m_workbook->activateSheet(*sheet);
        m_workbook->deleteSheet(*sheet);
        QCOMPARE(m_workbook->activeSheet()->name(), active);
    }

    // With the single starting sheet only position 1 is valid, so both 0 and 2 throw.
    void refusesSheetNumbersOutsideTheWorkbook() {
        QVERIFY_THROWS_EXCEPTION(ModelError, m_workbook->sheet(0));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_workbook->sheet(2));
    }

    // The refusing storage makes saveAs throw. The workbook then stays modified and keeps the name
    // Book1 rather than taking the file's name, and a following save() throws too.
    void reportsAFailedSaveAndStaysModified() {
        m_workbook->addSheet();
        QVERIFY_THROWS_EXCEPTION(ModelError, m_workbook->saveAs(m_dir->filePath("x.xlsx")));
        QVERIFY(m_workbook->isModified());
        QCOMPARE(m_workbook->name(), QStringLiteral("Book1"));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_workbook->save());
    }
};

QTEST_GUILESS_MAIN(WorkbookModelTest)
#include "tst_workbookmodel.moc"
