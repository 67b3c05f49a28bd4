/*
 * Tests the application object that owns the open workbooks. It covers naming and activating
 * workbooks, moving the selected picture, and calling the change and activation listeners. init
 * builds the application over the test's storage and an image store in a fresh temporary folder,
 * with no workbook open. Selection moves only reach a picture selected on the active sheet of the
 * active workbook; otherwise they throw ModelError.
 */
#include "sheets/model/SheetsApplication.h"
#include "tests/TestData.h"
#include "tests/sheets/model/RefusingStorage.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;

class SheetsApplicationTest : public QObject {
    Q_OBJECT

    RefusingStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;

    // Inserts red.png into the given sheet and returns the new picture.
    std::shared_ptr<PictureModel> insert(const std::shared_ptr<SheetModel>& sheet) {
        return sheet->insertPicture(testDataPath(QStringLiteral("images/red.png")));
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
    }

    void namesNewWorkbooksAndActivatesThem() {
        QVERIFY(!m_application->activeWorkbook());
        // With no workbook open there is no active workbook, and asking for the active sheet
        // throws.
        QVERIFY_THROWS_EXCEPTION(ModelError, m_application->activeSheet());
        auto first = m_application->addWorkbook();
        auto second = m_application->addWorkbook();
        QCOMPARE(second->name(), QStringLiteral("Book2"));
        QCOMPARE(m_application->activeWorkbook(), second);
        // Closing the active workbook makes the remaining one active.
        m_application->closeWorkbook(*second);
        QCOMPARE(m_application->activeWorkbook(), first);
        // Numbers are not reused: after Book2 closes, the next workbook is Book3. With two
        // workbooks open, index 3 is out of range.
        QCOMPARE(m_application->addWorkbook()->name(), QStringLiteral("Book3"));
        QVERIFY_THROWS_EXCEPTION(ModelError, m_application->workbook(3));
    }

    // Activating makes the workbook the active one and asks the view for the front; a closed
    // workbook is refused without a request.
    void activatingAWorkbookMakesItActiveAndAsksForTheFront() {
        int requests = 0;
        m_application->setActivationListener([&] { ++requests; });
        auto first = m_application->addWorkbook();
        auto second = m_application->addWorkbook();
        // Adding a workbook makes it active without calling the activation listener; only
        // activateWorkbook calls it.
        QCOMPARE(requests, 0);
        m_application->activateWorkbook(*first);
        QCOMPARE(m_application->activeWorkbook(), first);
        QCOMPARE(requests, 1);
        m_application->closeWorkbook(*second);
        // Activating a closed workbook throws without calling the listener or changing the active
        // workbook.
        QVERIFY_THROWS_EXCEPTION(ModelError, m_application->activateWorkbook(*second));
        QCOMPARE(requests, 1);
        QCOMPARE(m_application->activeWorkbook(), first);
    }

    void movesTheSelectedPicture() {
        auto sheet = m_application->addWorkbook()->activeSheet();
        insert(sheet);
        auto picture = insert(sheet);
        // Only the second picture is selected, so the first one stays at top 0.
        picture->select();
        m_application->setSelectionTop(200);
        m_application->setSelectionLeft(150.25);
        QCOMPARE(picture->top(), 200.0);
        QCOMPARE(picture->left(), 150.25);
        QCOMPARE(sheet->picture(1)->top(), 0.0);
    }

    void refusesToMoveASelectionThatIsNoPicture_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("nothing was selected") << QStringLiteral("none");
        QTest::newRow("another sheet became active") << QStringLiteral("add sheet");
        QTest::newRow("another workbook became active") << QStringLiteral("add workbook");
        QTest::newRow("the picture's sheet was deleted") << QStringLiteral("delete sheet");
    }
    void refusesToMoveASelectionThatIsNoPicture() {
        QFETCH(QString, step);
        auto workbook = m_application->addWorkbook();
        auto picture = insert(workbook->activeSheet());
        // Every row except none first selects the picture. The row then changes what is active, or
        // adds, activates and deletes a second sheet. In each case selectedPicture must come back
        // empty.
        if (step != QLatin1String("none"))
            picture->select();
        if (step == QLatin1String("add sheet"))
            workbook->addSheet();
        if (step == QLatin1String("add workbook"))
            m_application->addWorkbook();
        if (step == QLatin1String("delete sheet")) {
            workbook->addSheet();
            workbook->activateSheet(*workbook->sheet(2));
            workbook->deleteSheet(*workbook->sheet(2));
        }
        QVERIFY(!m_application->selectedPicture());
        try {
            // The refused move must describe the selection as not a picture, and it leaves the
            // picture's top at 0.
            m_application->setSelectionTop(10);
            QFAIL("the selection moved");
        } catch (const ModelError& error) {
            QVERIFY2(error.description().contains(QStringLiteral("not a picture")),
                     qPrintable(error.description()));
        }
        QCOMPARE(picture->top(), 0.0);
    }

    void selectsOnlyPicturesOfTheActiveSheet() {
        auto workbook = m_application->addWorkbook();
        auto picture = insert(workbook->activeSheet());
        // After addSheet, select on the picture throws, since only pictures of the active sheet
        // can be selected.
        workbook->addSheet();
        QVERIFY_THROWS_EXCEPTION(ModelError, picture->select());
    }

    void tellsItsListenerAboutChanges() {
        int calls = 0;
        m_application->setChangeListener([&] { ++calls; });
        auto workbook = m_application->addWorkbook();
        // addWorkbook already calls the change listener, and renaming a sheet calls it again.
        int afterAdd = calls;
        workbook->activeSheet()->setName(QStringLiteral("Pictures"));
        QVERIFY(afterAdd > 0);
        QVERIFY(calls > afterAdd);
    }
};

QTEST_GUILESS_MAIN(SheetsApplicationTest)
#include "tst_sheetsapplication.moc"
