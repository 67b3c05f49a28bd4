// A catalogue made through the windows with real clicks: pictures added with "Add Image File(s)",
// one picture per cell with captions below chosen in the "Picture Options" window, the run
// started with "Start Inserting Images" into a new workbook of a real tamblor-sheets; the
// workbook it made is read there and saved.
#include "app/Form1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/builtin/BuiltinApplicationProvider.h"
#include "engine/builtin/SocketChannel.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "optionswindow/LayoutPage.h"
#include "optionswindow/PictureOptionsDialog.h"
#include "picturelist/PictureListView.h"
#include "platform/QtSettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/ScriptedRandomSource.h"
#include "sheets/package/XlsxStorage.h"
#include "sheets/protocol/Member.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor;
using engine::CellValue;
using optionswindow::PictureOptionsDialog;

namespace {
void clickOn(QWidget* control) {
    // On the indicator: a box or option reacts to clicks on its indicator and caption only.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}
} // namespace

class TestForm1LayoutRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<platform::QtSettingsStore> m_settings;
    platform::ScriptedMessageBoxService m_boxes;
    platform::ScriptedDialogService m_dialogs;
    platform::ScriptedDesktopService m_desktop;
    platform::ScriptedRandomSource m_random;
    std::unique_ptr<engine::builtin::BuiltinApplicationProvider> m_sheets;
    std::unique_ptr<app::Form1> m_form;

    static engine::builtin::BuiltinApplicationProvider::Options sheetsProgram() {
        engine::builtin::BuiltinApplicationProvider::Options options;
        options.program = QStringLiteral(TAMBLOR_PROGRAM_FOLDER "/tamblor-sheets");
        return options;
    }
    // A JPEG at 72 dpi, so its pixels are points.
    QString picture(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        const QString path = m_folder->filePath(name);
        if (!image.save(path, "JPEG"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() {
        // Instances are found through the runtime folder: one of its own keeps other programs'
        // tamblor-sheets out of this test, and this test's out of theirs.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<platform::QtSettingsStore>(
            m_folder->filePath(QStringLiteral("tamblor.conf")));
        m_boxes.clear();
        m_sheets = std::make_unique<engine::builtin::BuiltinApplicationProvider>(sheetsProgram());
        app::Form1Services services{m_boxes,     m_dialogs,        m_desktop, m_random,
                                    *m_settings, m_folder->path(), *m_sheets, [] {}};
        m_form = std::make_unique<app::Form1>(std::move(services));
        m_form->Form_Load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The run leaves its instance open for the user; the test ends it.
    void cleanup() {
        m_form.reset();
        try {
            auto instance = m_sheets->attachInstance();
            instance.channel->call(sheets::protocol::kApplicationHandle,
                                   sheets::protocol::Member::Quit, sheets::protocol::CallKind::Get,
                                   {});
        } catch (const engine::AutomationError&) {
            // None was left running.
        }
    }

    void aCatalogueChosenWithClicksIsMadeInANewWorkbook() {
        m_dialogs.queueFiles({picture(QStringLiteral("wide.jpg"), 100, 50),
                              picture(QStringLiteral("tall.jpg"), 40, 80),
                              picture(QStringLiteral("small.jpg"), 60, 30)});
        QTest::mouseClick(m_form->PushButton1, Qt::LeftButton);
        QTRY_COMPARE(m_form->ListView1->list().count(), 3);

        QTest::mouseClick(m_form->PictureOptionsButton, Qt::LeftButton);
        auto* dialog = m_form->findChild<PictureOptionsDialog*>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* layout = dialog->page<optionswindow::LayoutPage>();
        QTabBar* bar = dialog->tabs()->tabBar();
        for (int i = 0; i < dialog->tabs()->count(); ++i) {
            if (dialog->tabs()->widget(i)->isAncestorOf(layout))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        }
        QTRY_VERIFY(layout->isVisible());
        clickOn(layout->cellPerPicture);
        clickOn(layout->captionBelow);
        QVERIFY(layout->cellPerPicture->isChecked());
        QVERIFY(layout->captionBelow->isChecked());
        QTest::mouseClick(dialog->buttons()->button(QDialogButtonBox::Close), Qt::LeftButton);
        QTRY_VERIFY(m_form->findChild<PictureOptionsDialog*>() == nullptr);

        // To the right of each other, in one sheet of a new workbook.
        clickOn(m_form->Option1);
        QVERIFY(m_form->Option1->isChecked());
        QVERIFY(m_form->Option5->isChecked());
        QVERIFY(!m_form->Option4->isChecked());
        QTest::mouseClick(m_form->PushButton2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.texts(), QStringList{QStringLiteral("Done.")}, 60000);

        const auto app = m_sheets->attach();
        const auto sheet = app->activeSheet();
        const auto pictures = sheet->pictures();
        QCOMPARE(pictures->count(), 3);
        const QStringList cells{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")};
        const QStringList captions{QStringLiteral("A2"), QStringLiteral("B2"),
                                   QStringLiteral("C2")};
        const QStringList names{QStringLiteral("wide.jpg"), QStringLiteral("tall.jpg"),
                                QStringLiteral("small.jpg")};
        for (int i = 0; i < 3; ++i) {
            const auto picture = pictures->item(i + 1);
            const auto cell = sheet->range(cells[i]);
            QCOMPARE(picture->left(), cell->left());
            QCOMPARE(picture->top(), cell->top());
            QCOMPARE(picture->placement(), engine::Placement::MoveAndSize);
            QVERIFY(cell->width() >= picture->width());
            QCOMPARE(sheet->range(captions[i])->value(), CellValue(names[i]));
        }
        QVERIFY(sheet->range(QStringLiteral("A1"))->rowHeight() >= 80);

        // Saved by the application and read back in another.
        const QString saved = m_folder->filePath(QStringLiteral("catalogue.xlsx"));
        app->activeWorkbook()->saveAs(saved);
        sheets::XlsxStorage storage;
        engine::inprocess::InProcessApplicationProvider reader(storage);
        const auto reading = reader.create();
        const auto read = reading->workbooks()->open(saved)->activeSheet();
        QCOMPARE(read->pictures()->count(), 3);
        QCOMPARE(read->range(QStringLiteral("C2"))->value(), CellValue(names[2]));
        QCOMPARE(read->pictures()->item(2)->left(), read->range(QStringLiteral("B1"))->left());
        QCOMPARE(read->pictures()->item(2)->placement(), engine::Placement::MoveAndSize);
    }
};

QTEST_MAIN(TestForm1LayoutRun)
#include "tst_form1layoutrun.moc"
