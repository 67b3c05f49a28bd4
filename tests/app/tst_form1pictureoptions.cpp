// The "Picture Options" window as a user meets it: opened from the main window, changed with
// real clicks and keys, closed, opened again, its choices kept in the settings file that every
// run reads, the application choice used by the next run. It fits the screen at the scale the
// test runs at (CTest runs it at 1, 1.5 and 2); with TAMBLOR_SCREENSHOTS naming a folder, each
// page is saved there.
#include "app/Form1.h"
#include "engine/provider/ChosenApplicationProvider.h"
#include "optionswindow/ApplicationPage.h"
#include "optionswindow/LayoutPage.h"
#include "optionswindow/PictureOptionsDialog.h"
#include "optionswindow/ShrinkPage.h"
#include "optionswindow/SizePage.h"
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/QtSettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/ScriptedRandomSource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor;
using optionswindow::PictureOptionsDialog;
using pictureoptions::LengthUnit;
using platform::SettingKey;

namespace {
QString scaleName() {
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale);
}

void clickOn(QWidget* control) {
    // On the indicator: a box or option reacts to clicks on its indicator and caption only.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

void clickTab(PictureOptionsDialog* dialog, int index) {
    QTabBar* bar = dialog->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(dialog->tabs()->currentIndex(), index);
}

int tabOf(PictureOptionsDialog* dialog, QWidget* page) {
    for (int i = 0; i < dialog->tabs()->count(); ++i) {
        if (dialog->tabs()->widget(i)->isAncestorOf(page))
            return i;
    }
    return -1;
}
} // namespace

class TestForm1PictureOptions : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<platform::QtSettingsStore> m_settings;
    platform::ScriptedMessageBoxService m_boxes;
    platform::ScriptedDialogService m_dialogs;
    platform::ScriptedDesktopService m_desktop;
    platform::ScriptedRandomSource m_random;
    std::unique_ptr<engine::ApplicationProvider> m_spreadsheets;
    std::unique_ptr<app::Form1> m_form;

    QString settingsFile() const { return m_folder->filePath(QStringLiteral("tamblor.conf")); }

    // Opens the window with a click on the main window's button.
    PictureOptionsDialog* openOptions() {
        QTest::mouseClick(m_form->PictureOptionsButton, Qt::LeftButton);
        auto* dialog = m_form->findChild<PictureOptionsDialog*>();
        if (!dialog)
            return nullptr;
        // Mnemonics act in the active window; without a window manager it is made active here.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            return nullptr;
        return dialog;
    }

private slots:
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<platform::QtSettingsStore>(settingsFile());
        m_boxes.clear();
        m_form.reset();
        m_spreadsheets = engine::makeChosenApplicationProvider(*m_settings, m_folder->path());
        app::Form1Services services{m_boxes,     m_dialogs,        m_desktop,       m_random,
                                    *m_settings, m_folder->path(), *m_spreadsheets, [] {}};
        services.calcInstalled = [] { return true; };
        m_form = std::make_unique<app::Form1>(std::move(services));
        m_form->Form_Load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void choicesMadeWithClicksAreThereWhenTheWindowOpensAgain();
    void theApplicationChosenIsUsedByTheNextRun();
    void everyPageFitsTheScreen();
};

void TestForm1PictureOptions::choicesMadeWithClicksAreThereWhenTheWindowOpensAgain() {
    PictureOptionsDialog* dialog = openOptions();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    auto* size = dialog->page<optionswindow::SizePage>();
    // Alt+T, the mnemonic of "Fit inside width x height".
    QTest::keyClick(dialog->windowHandle(), Qt::Key_T, Qt::AltModifier);
    // A mnemonic presses its option as a click that shows, a moment later.
    QTRY_VERIFY(size->fit->isChecked());
    QTest::mouseDClick(size->widthBox->findChild<QLineEdit*>(), Qt::LeftButton);
    size->widthBox->selectAll();
    QTest::keyClicks(size->widthBox, QStringLiteral("8"));
    auto* layout = dialog->page<optionswindow::LayoutPage>();
    clickTab(dialog, tabOf(dialog, layout));
    QTest::mouseClick(layout->startCell, Qt::LeftButton);
    QTest::keyClicks(layout->startCell, QStringLiteral("b3"));
    clickOn(layout->cellPerPicture);
    clickOn(layout->captionRight);
    // Alt+F, the mnemonic of the last control of the page: reached, and scrolled into sight
    // where the page scrolls.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(layout->tidySheetNames->isChecked());
    QVERIFY(layout->tidySheetNames->hasFocus());
    QTRY_VERIFY(!layout->tidySheetNames->visibleRegion().isEmpty());
    auto* shrink = dialog->page<optionswindow::ShrinkPage>();
    clickTab(dialog, tabOf(dialog, shrink));
    clickOn(shrink->shrink);
    QTest::mouseClick(dialog->buttons()->button(QDialogButtonBox::Close), Qt::LeftButton);
    QTRY_VERIFY(m_form->findChild<PictureOptionsDialog*>() == nullptr);

    dialog = openOptions();
    QVERIFY(dialog);
    size = dialog->page<optionswindow::SizePage>();
    layout = dialog->page<optionswindow::LayoutPage>();
    QVERIFY(size->fit->isChecked());
    QCOMPARE(size->widthBox->value(), 8.0);
    QCOMPARE(layout->startCell->text(), QStringLiteral("B3"));
    QVERIFY(layout->cellPerPicture->isChecked());
    QVERIFY(layout->captionRight->isChecked());
    QVERIFY(layout->tidySheetNames->isChecked());
    QVERIFY(dialog->page<optionswindow::ShrinkPage>()->shrink->isChecked());
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(m_form->findChild<PictureOptionsDialog*>() == nullptr);

    // What a run reads, from the file, by a store that never saw the window.
    platform::QtSettingsStore fresh(settingsFile());
    const auto options =
        pictureoptions::readPictureOptions(fresh, QLocale(QLocale::English, QLocale::Germany));
    QCOMPARE(options.size.mode, pictureoptions::SizeMode::Fit);
    QCOMPARE(options.size.width.points(),
             pictureoptions::Length({8, LengthUnit::Centimetre}).points());
    QCOMPARE(options.layout.startCell, QStringLiteral("B3"));
    QVERIFY(options.layout.cellPerPicture);
    QCOMPARE(options.layout.caption, pictureoptions::CaptionPlace::Right);
    QVERIFY(options.layout.tidySheetNames);
    QVERIFY(options.shrink.enabled);
    QVERIFY(options.upright);
    QVERIFY(m_boxes.boxes().isEmpty());
}

void TestForm1PictureOptions::theApplicationChosenIsUsedByTheNextRun() {
    PictureOptionsDialog* dialog = openOptions();
    QVERIFY(dialog);
    auto* page = dialog->page<optionswindow::ApplicationPage>();
    clickTab(dialog, tabOf(dialog, page));
    QVERIFY(page->calc);
    clickOn(page->builtin);
    QCOMPARE(m_spreadsheets->product(), engine::SpreadsheetProduct::TamblorSheets);
    clickOn(page->calc);
    // No restart: the provider the main window runs with asks for LibreOffice Calc now.
    QCOMPARE(m_spreadsheets->product(), engine::SpreadsheetProduct::LibreOfficeCalc);
    QCOMPARE(m_spreadsheets->applicationName(), QStringLiteral("LibreOffice"));
    clickOn(page->builtin);
    QCOMPARE(m_spreadsheets->product(), engine::SpreadsheetProduct::TamblorSheets);
    QCOMPARE(platform::QtSettingsStore(settingsFile()).read(SettingKey::SpreadsheetApplication),
             QStringLiteral("builtin"));
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(m_form->findChild<PictureOptionsDialog*>() == nullptr);
}

// The window lies inside the screen; no page needs a sideways scroll, and no caption is wider
// than its control.
void TestForm1PictureOptions::everyPageFitsTheScreen() {
    PictureOptionsDialog* dialog = openOptions();
    QVERIFY(dialog);
    const QRect screen = dialog->screen()->availableGeometry();
    QVERIFY2(screen.contains(dialog->frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 on %3x%4 at scale %5")
                            .arg(dialog->frameGeometry().width())
                            .arg(dialog->frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())
                            .arg(scaleName())));
    const QString folder = qEnvironmentVariable("TAMBLOR_SCREENSHOTS");
    for (int i = 0; i < dialog->tabs()->count(); ++i) {
        clickTab(dialog, i);
        auto* scroll = qobject_cast<QScrollArea*>(dialog->tabs()->widget(i));
        QVERIFY(scroll);
        QWidget* page = scroll->widget();
        // The page shown is laid out before it is measured.
        QTRY_VERIFY(page->height() >= page->minimumSizeHint().height());
        const QString what = QStringLiteral("%1: %2x%3 needed, %4x%5 shown at scale %6")
                                 .arg(dialog->tabs()->tabText(i))
                                 .arg(page->minimumSizeHint().width())
                                 .arg(page->minimumSizeHint().height())
                                 .arg(scroll->viewport()->width())
                                 .arg(scroll->viewport()->height())
                                 .arg(scaleName());
        QVERIFY2(page->width() >= page->minimumSizeHint().width(), qPrintable(what));
        QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(what));
        // What the window has no room for is reached by scrolling, never cut off.
        if (page->height() > scroll->viewport()->height())
            QTRY_VERIFY2(scroll->verticalScrollBar()->isVisible(), qPrintable(what));
        // Every page's caption shows whole, without scroll buttons in the tab bar.
        const QTabBar* bar = dialog->tabs()->tabBar();
        QVERIFY2(bar->width() >= bar->sizeHint().width(), qPrintable(what));
        for (QAbstractButton* b : scroll->widget()->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(dialog) || b->inherits("QAbstractSpinBox"))
                continue;
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        }
        for (QLabel* l : scroll->widget()->findChildren<QLabel*>()) {
            if (l->isVisibleTo(dialog) && !l->wordWrap())
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        }
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            dialog->grab().save(folder +
                                QStringLiteral("/options-%1-%2x.png").arg(i + 1).arg(scaleName()));
        }
    }
    if (!folder.isEmpty())
        m_form->grab().save(folder +
                            QStringLiteral("/form1-with-options-%1x.png").arg(scaleName()));
    dialog->reject();
}

QTEST_MAIN(TestForm1PictureOptions)
#include "tst_form1pictureoptions.moc"
