// The options window's pages, driven through their controls: each control stores its key the
// moment it changes, the window shows what the store holds, a new unit converts the lengths
// shown, refused texts say why and store nothing, and every control has its own mnemonic.
#include "optionswindow/ApplicationPage.h"
#include "optionswindow/LayoutPage.h"
#include "optionswindow/MatchPage.h"
#include "optionswindow/PictureOptionsDialog.h"
#include "optionswindow/ShrinkPage.h"
#include "optionswindow/SizePage.h"
#include "optionswindow/UprightPage.h"
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace tamblor;
using namespace tamblor::optionswindow;
using namespace tamblor::pictureoptions;
using platform::SettingKey;

using Action = std::function<void(PictureOptionsDialog&)>;
// Registered so that a std::function can travel through a QTest data column.
Q_DECLARE_METATYPE(Action)

namespace {

// The control must sit inside a PictureOptionsDialog window, or the cast yields null. Controls on
// a hidden tab cannot take clicks or focus, so the tab holding the control is made current first.
void showPageOf(QWidget* control) {
    auto* dialog = qobject_cast<PictureOptionsDialog*>(control->window());
    for (int i = 0; i < dialog->tabs()->count(); ++i) {
        if (dialog->tabs()->widget(i)->isAncestorOf(control))
            dialog->tabs()->setCurrentIndex(i);
    }
}

// Opens the control's page before clicking, because a widget on a hidden tab gets no mouse events.
void click(QWidget* control) {
    showPageOf(control);
    // On the indicator: a box or option reacts to clicks on its indicator and caption only.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

// Types over the control's text, as a user who selected it all would.
void type(QWidget* control, const QString& text) {
    // Selecting all first makes the keystrokes replace the text rather than append to it. A spin
    // box sees each keystroke in turn, so "12.5" passes through 1, 12 and 12. on the way.
    showPageOf(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setFocus();
        edit->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        spin->setFocus();
        spin->selectAll();
    }
    QTest::keyClicks(control, text);
}

// The letter a caption's '&' makes the mnemonic, in small letters; empty without one.
QString mnemonicOf(const QString& text) {
    // For "&Width" the sequence prints as "Alt+W"; the part after the last '+' gives "W", lowered
    // to "w".
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QString() : key.toString().section(QLatin1Char('+'), -1).toLower();
}

// A plain function template, so pageOf<SizePage> can be taken by address and captured by value in
// the data lambdas.
template <typename P> P* pageOf(PictureOptionsDialog& d) {
    return d.page<P>();
}

} // namespace

// Every test works on a fresh store, message box service and dialog made by init(); openDialog()
// rebuilds only the dialog over the same store.
class TestPictureOptionsDialog : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<platform::MemorySettingsStore> m_store;
    std::unique_ptr<platform::ScriptedMessageBoxService> m_boxes;
    std::unique_ptr<PictureOptionsDialog> m_dialog;
    // Fixed locale so numbers are read and shown with a '.' decimal point whatever the machine's
    // own setting.
    const QLocale m_uk{QLocale::English, QLocale::UnitedKingdom};

    // Destroying the old dialog before building the new one means only one window is ever bound to
    // the store. calcInstalled decides which controls the application page builds.
    void openDialog(bool calcInstalled = true) {
        m_dialog.reset();
        m_dialog = std::make_unique<PictureOptionsDialog>(
            OptionsWindowServices{*m_store, *m_boxes, calcInstalled, m_uk});
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

private slots:
    // Set once for the whole run so typed texts such as "12.5" parse the same on every machine.
    void initTestCase() { QLocale::setDefault(m_uk); }

    void init() {
        m_store = std::make_unique<platform::MemorySettingsStore>();
        m_boxes = std::make_unique<platform::ScriptedMessageBoxService>();
        // Each test starts with the dialog open over an empty store, with calc treated as
        // installed.
        openDialog();
    }

    void eachControlStoresItsKeyAtOnce_data();
    void eachControlStoresItsKeyAtOnce();
    void theWindowShowsWhatTheStoreHolds();
    void aNewUnitConvertsTheLengthsShown_data();
    void aNewUnitConvertsTheLengthsShown();
    void aRefusedTextIsShownAndNotStored_data();
    void aRefusedTextIsShownAndNotStored();
    void aRefusedWriteShowsOneBox();
    void calcIsOfferedOnlyWhenInstalled_data();
    void calcIsOfferedOnlyWhenInstalled();
    void everyControlHasItsOwnMnemonic();
    void enterAndEscapeCloseTheWindow_data();
    void enterAndEscapeCloseTheWindow();
    void aWindowWithoutSomePagesLeavesThemOut();
    void theWindowFollowsTheDesktopPalette();
};

// Each row is an action on the dialog, the key it should write (carried as an int so the column
// needs no SettingKey metatype) and the text expected in the store.
void TestPictureOptionsDialog::eachControlStoresItsKeyAtOnce_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");
    // Page getters captured by value in the lambdas below.
    const auto size = pageOf<SizePage>;
    const auto shrink = pageOf<ShrinkPage>;
    const auto layout = pageOf<LayoutPage>;
    const auto match = pageOf<MatchPage>;
    const auto row = [](const char* name, Action action, SettingKey key, const char* stored) {
        QTest::newRow(name) << action << int(key) << QString::fromUtf8(stored);
    };
    // The size choice is stored by name, e.g. "width".
    row(
        "a given width", [=](auto& d) { click(size(d)->width); }, SettingKey::PictureSize, "width");
    row(
        "a given height", [=](auto& d) { click(size(d)->height); }, SettingKey::PictureSize,
        "height");
    row(
        "fit inside", [=](auto& d) { click(size(d)->fit); }, SettingKey::PictureSize, "fit");
    // With nothing stored the unit shown is centimetres, so 12.5 typed is stored as "12.5cm".
    row(
        "a typed width keeps the unit shown",
        [=](auto& d) {
            click(size(d)->width);
            type(size(d)->widthBox, QStringLiteral("12.5"));
        },
        SettingKey::PictureWidth, "12.5cm");
    row(
        "a typed height",
        [=](auto& d) {
            click(size(d)->fit);
            type(size(d)->heightBox, QStringLiteral("3"));
        },
        SettingKey::PictureHeight, "3cm");
    row(
        "the unit of lengths",
        [=](auto& d) {
            // Chosen by the combo box's item data, the unit suffix that is stored.
            size(d)->unit->setCurrentIndex(size(d)->unit->findData(QStringLiteral("in")));
        },
        SettingKey::LengthUnit, "in");
    row(
        "enlarging small pictures",
        [=](auto& d) {
            click(size(d)->width);
            click(size(d)->enlarge);
        },
        SettingKey::Enlarge, "1");
    row(
        "upright photos off", [](auto& d) { click(d.template page<UprightPage>()->upright); },
        SettingKey::Upright, "0");
    row(
        "smaller pictures on", [=](auto& d) { click(shrink(d)->shrink); }, SettingKey::Shrink, "1");
    row(
        "the most pixels",
        [=](auto& d) {
            click(shrink(d)->shrink);
            type(shrink(d)->maxPixels, QStringLiteral("1200"));
        },
        SettingKey::MaxPixels, "1200");
    row(
        "the JPEG quality",
        [=](auto& d) {
            click(shrink(d)->shrink);
            type(shrink(d)->quality, QStringLiteral("70"));
        },
        SettingKey::JpegQuality, "70");
    // Typed in small letters and stored in capitals, the same tidying cellReference does.
    row(
        "a start cell in small letters", [=](auto& d) { type(layout(d)->startCell, "c4"); },
        SettingKey::StartCell, "C4");
    row(
        "placed to the right", [=](auto& d) { click(layout(d)->right); }, SettingKey::FilePlacement,
        "right");
    row(
        "placed below", [=](auto& d) { click(layout(d)->below); }, SettingKey::FilePlacement,
        "below");
    // Whole numbers such as the row length are stored without a unit.
    row(
        "rows of three", [=](auto& d) { type(layout(d)->wrap, "3"); }, SettingKey::Wrap, "3");
    // A gap, unlike the wrap count, is a length, so it carries the unit shown: 0.5 becomes
    // "0.5cm".
    row(
        "a gap", [=](auto& d) { type(layout(d)->gap, "0.5"); }, SettingKey::Gap, "0.5cm");
    row(
        "one picture per cell", [=](auto& d) { click(layout(d)->cellPerPicture); },
        SettingKey::CellPerPicture, "1");
    row(
        "captions to the right", [=](auto& d) { click(layout(d)->captionRight); },
        SettingKey::Caption, "right");
    row(
        "captions below", [=](auto& d) { click(layout(d)->captionBelow); }, SettingKey::Caption,
        "below");
    row(
        "captions as links",
        [=](auto& d) {
            click(layout(d)->captionBelow);
            click(layout(d)->captionLink);
        },
        SettingKey::CaptionLink, "1");
    row(
        "tidy sheet names", [=](auto& d) { click(layout(d)->tidySheetNames); },
        SettingKey::SheetNames, "tidy");
    row(
        "matching to names", [=](auto& d) { click(match(d)->match); }, SettingKey::Match, "1");
    row(
        "the sheet of the names", [=](auto& d) { type(match(d)->sheet, "Stock"); },
        SettingKey::MatchSheet, "Stock");
    row(
        "the names' column", [=](auto& d) { type(match(d)->nameColumn, "d"); },
        SettingKey::MatchNameColumn, "D");
    row(
        "the first row", [=](auto& d) { type(match(d)->firstRow, "3"); }, SettingKey::MatchFirstRow,
        "3");
    row(
        "the pictures' column", [=](auto& d) { type(match(d)->pictureColumn, "ab"); },
        SettingKey::MatchPictureColumn, "AB");
    // Built-in is clicked first so that clicking calc is a real change and writes, whatever was
    // selected at the start.
    row(
        "LibreOffice Calc",
        [](auto& d) {
            click(d.template page<ApplicationPage>()->builtin);
            click(d.template page<ApplicationPage>()->calc);
        },
        SettingKey::SpreadsheetApplication, "calc");
    // The reverse order, so that clicking built-in changes the selection.
    row(
        "the built-in application",
        [](auto& d) {
            click(d.template page<ApplicationPage>()->calc);
            click(d.template page<ApplicationPage>()->builtin);
        },
        SettingKey::SpreadsheetApplication, "builtin");
}

// The value must be in the store, the exact pair must be among the recorded writes, and no error
// box may have appeared.
void TestPictureOptionsDialog::eachControlStoresItsKeyAtOnce() {
    QFETCH(Action, action);
    QFETCH(int, key);
    QFETCH(QString, stored);
    action(*m_dialog);
    QCOMPARE(m_store->read(SettingKey(key)), stored);
    // Stored by the change itself, not by closing the window.
    QVERIFY(m_store->writes().contains(QPair<SettingKey, QString>{SettingKey(key), stored}));
    QVERIFY(m_boxes->boxes().isEmpty());
}

// Writes a full set of options through writePictureOptions, reopens the window and checks each
// control against it.
void TestPictureOptionsDialog::theWindowShowsWhatTheStoreHolds() {
    PictureOptions o;
    o.displayUnit = LengthUnit::Millimetre;
    // Fit mode, width 80 mm, height 2 in and enlarge on.
    o.size = {SizeMode::Fit, {80, LengthUnit::Millimetre}, {2, LengthUnit::Inch}, true};
    o.upright = false;
    o.shrink = {true, 1200, 70};
    o.layout = {QStringLiteral("C4"),
                FilePlacement::Below,
                3,
                {2, LengthUnit::Millimetre},
                true,
                CaptionPlace::Right,
                true,
                true};
    o.match = {true, QStringLiteral("Stock"), QStringLiteral("D"), 3, QStringLiteral("AB")};
    writePictureOptions(*m_store, o);
    m_store->set(SettingKey::SpreadsheetApplication, QStringLiteral("calc"));
    // Reopened so the new window reads the values written above.
    openDialog();
    auto* size = m_dialog->page<SizePage>();
    QVERIFY(size->fit->isChecked());
    QCOMPARE(size->widthBox->value(), 80.0);
    // 2 in × 25.4 = 50.8 mm, converted to the millimetre unit stored as the display unit.
    QCOMPARE(size->heightBox->value(), 50.8); // 2 in, shown in millimetres
    QCOMPARE(size->widthBox->suffix(), QStringLiteral(" mm"));
    QCOMPARE(size->unit->currentData().toString(), QStringLiteral("mm"));
    QVERIFY(size->enlarge->isChecked());
    QVERIFY(!m_dialog->page<UprightPage>()->upright->isChecked());
    auto* shrink = m_dialog->page<ShrinkPage>();
    QVERIFY(shrink->shrink->isChecked());
    QCOMPARE(shrink->maxPixels->value(), 1200);
    QCOMPARE(shrink->quality->value(), 70);
    auto* layout = m_dialog->page<LayoutPage>();
    QCOMPARE(layout->startCell->text(), QStringLiteral("C4"));
    QVERIFY(layout->below->isChecked());
    QCOMPARE(layout->wrap->value(), 3);
    // A gap of 2 mm is shown as 2 because the display unit is also millimetres.
    QCOMPARE(layout->gap->value(), 2.0);
    QVERIFY(layout->cellPerPicture->isChecked());
    QVERIFY(layout->captionRight->isChecked());
    QVERIFY(layout->captionLink->isChecked());
    QVERIFY(layout->tidySheetNames->isChecked());
    auto* match = m_dialog->page<MatchPage>();
    QVERIFY(match->match->isChecked());
    QCOMPARE(match->sheet->text(), QStringLiteral("Stock"));
    QCOMPARE(match->nameColumn->text(), QStringLiteral("D"));
    QCOMPARE(match->firstRow->value(), 3);
    QCOMPARE(match->pictureColumn->text(), QStringLiteral("AB"));
    QVERIFY(m_dialog->page<ApplicationPage>()->calc->isChecked());
    // Showing wrote nothing.
    QVERIFY(m_store->writes().size() == pictureOptionsValues(o).size());
}

// Each row is a unit, the width and gap it should show after the switch, and the suffix checked
// against it.
void TestPictureOptionsDialog::aNewUnitConvertsTheLengthsShown_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("width"); // 6 cm, rounded as shown
    QTest::addColumn<double>("gap");   // 1 cm
    // 6 / 2.54 = 2.362 in and 1 / 2.54 = 0.394 in, rounded to two places.
    QTest::newRow("inches") << "in" << 2.36 << 0.39;
    QTest::newRow("millimetres") << "mm" << 60.0 << 10.0;
    // 6 × 72 / 2.54 = 170.079 pt and 72 / 2.54 = 28.346 pt.
    QTest::newRow("points") << "pt" << 170.08 << 28.35;
    // 6 / 2.54 × 96 = 226.77 px and 96 / 2.54 = 37.795 px, shown as 37.8.
    QTest::newRow("pixels at 96 per inch") << "px" << 226.77 << 37.8;
}

void TestPictureOptionsDialog::aNewUnitConvertsTheLengthsShown() {
    QFETCH(QString, unit);
    QFETCH(double, width);
    QFETCH(double, gap);
    auto* size = m_dialog->page<SizePage>();
    auto* layout = m_dialog->page<LayoutPage>();
    type(layout->gap, QStringLiteral("1"));
    // "1cm" shows that centimetres are the unit shown before the switch.
    QCOMPARE(m_store->read(SettingKey::Gap), QStringLiteral("1cm"));
    showPageOf(size->unit);
    size->unit->setFocus();
    // Chosen with the keyboard, as a user would: the unit's first letter.
    size->unit->setCurrentIndex(size->unit->findData(unit));
    // The width is the stored default of 6 cm, now shown in the new unit.
    QCOMPARE(size->widthBox->value(), width);
    QCOMPARE(size->widthBox->suffix(), QLatin1Char(' ') + unit);
    QCOMPARE(layout->gap->value(), gap);
    QCOMPARE(layout->gap->suffix(), QLatin1Char(' ') + unit);
    // The store keeps the same lengths, now in the new unit.
    const PictureOptions stored = readPictureOptions(*m_store, m_uk);
    // Both lengths are compared in points, so the test shows that the switch changed only their
    // unit, not their size.
    QCOMPARE(unitSuffix(stored.size.width.unit), unit);
    QVERIFY(qAbs(stored.size.width.points() - 6 * 72 / 2.54) < 1e-6);
    QVERIFY(qAbs(stored.layout.gap.points() - 72 / 2.54) < 1e-6);
}

// Each row is the field's name, the text typed, the key it writes and the value that key should
// end with.
void TestPictureOptionsDialog::aRefusedTextIsShownAndNotStored_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    // Each keystroke that makes a valid text stores it; the refused one is not.
    QTest::addColumn<QString>("kept");
    QTest::newRow("a start cell of four letters") << "startCell"
                                                  << "ZZZZ1" << int(SettingKey::StartCell) << "";
    // Typed one key at a time: "A1" up to "A104857" are valid cells and stored, and only the final
    // "7" makes 1048577 too large, so the last stored value remains.
    QTest::newRow("a start cell past the last row keeps the cell typed before")
        << "startCell"
        << "A1048577" << int(SettingKey::StartCell) << "A104857";
    // "A" is a valid column and is stored; adding "1" makes it a cell and is refused.
    QTest::newRow("a cell for the names' column keeps the column typed before")
        << "nameColumn"
        << "A1" << int(SettingKey::MatchNameColumn) << "A";
    // Refused with the "two different columns" message, so the key keeps the value B it already
    // had.
    QTest::newRow("the names' column for the pictures")
        << "pictureColumn"
        << "A" << int(SettingKey::MatchPictureColumn) << "B";
}

void TestPictureOptionsDialog::aRefusedTextIsShownAndNotStored() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, kept);
    auto* layout = m_dialog->page<LayoutPage>();
    auto* match = m_dialog->page<MatchPage>();
    // Maps each field name to its edit and to the label that explains a refusal.
    const std::map<QString, std::pair<QLineEdit*, QLabel*>> fields{
        {QStringLiteral("startCell"), {layout->startCell, layout->startCellProblem}},
        {QStringLiteral("nameColumn"), {match->nameColumn, match->nameColumnProblem}},
        {QStringLiteral("pictureColumn"), {match->pictureColumn, match->pictureColumnProblem}}};
    const auto [edit, problem] = fields.at(field);
    type(edit, text);
    QVERIFY(problem->isVisible());
    // The explanation either quotes the refused text or says the two columns must differ; on
    // failure the label text is printed.
    QVERIFY2(problem->text().contains(QLatin1Char('"') + text + QLatin1Char('"')) ||
                 problem->text().contains(QStringLiteral("two different columns")),
             qPrintable(problem->text()));
    // Nothing refused reached the store.
    QCOMPARE(m_store->read(SettingKey(key)), kept);
    // The refused text stays in the box for mending.
    QCOMPARE(edit->text(), text); // left for mending
    // Mended, the text is stored and the problem goes.
    type(edit, QStringLiteral("C"));
    if (field == QLatin1String("startCell"))
        QTest::keyClicks(edit, QStringLiteral("2"));
    QVERIFY(!problem->isVisible());
    QCOMPARE(m_store->read(SettingKey(key)),
             field == QLatin1String("startCell") ? QStringLiteral("C2") : QStringLiteral("C"));
}

// Three refused changes, on two pages, give a single box. Once writes are accepted again, one
// later change also stores the earlier values, as the reads after it check.
void TestPictureOptionsDialog::aRefusedWriteShowsOneBox() {
    m_store->refuseWrites(true);
    click(m_dialog->page<UprightPage>()->upright);
    click(m_dialog->page<ShrinkPage>()->shrink);
    type(m_dialog->page<ShrinkPage>()->quality, QStringLiteral("50"));
    QCOMPARE(m_boxes->boxes().size(), 1);
    m_store->refuseWrites(false);
    click(m_dialog->page<LayoutPage>()->right);
    QCOMPARE(m_store->read(SettingKey::Upright), QStringLiteral("0"));
    QCOMPARE(m_store->read(SettingKey::JpegQuality), QStringLiteral("50"));
    QCOMPARE(m_store->read(SettingKey::FilePlacement), QStringLiteral("right"));
}

void TestPictureOptionsDialog::calcIsOfferedOnlyWhenInstalled_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("not installed") << false;
}

// Without calc the page builds a notice in place of its button, so exactly one of the two pointers
// is set.
void TestPictureOptionsDialog::calcIsOfferedOnlyWhenInstalled() {
    QFETCH(bool, installed);
    openDialog(installed);
    auto* page = m_dialog->page<ApplicationPage>();
    QCOMPARE(page->calc != nullptr, installed);
    QCOMPARE(page->calcMissing != nullptr, !installed);
    // Without LibreOffice the machine's choice is the built-in application, shown as chosen.
    if (!installed)
        QVERIFY(page->builtin->isChecked());
}

// Tab and dialog-button mnemonics are shared by every page. They must exist and differ from each
// other.
void TestPictureOptionsDialog::everyControlHasItsOwnMnemonic() {
    QStringList shared;
    for (int i = 0; i < m_dialog->tabs()->count(); ++i)
        shared << mnemonicOf(m_dialog->tabs()->tabText(i));
    for (QAbstractButton* b : m_dialog->buttons()->buttons())
        shared << mnemonicOf(b->text());
    QVERIFY(!shared.contains(QString()));
    QCOMPARE(QSet<QString>(shared.begin(), shared.end()).size(), shared.size());
    // On each page, the letters of its buttons and buddy labels, added to the shared ones, must
    // all differ.
    for (OptionsPage* page : m_dialog->pages()) {
        QStringList letters = shared;
        QSet<QWidget*> reached;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            // Skips buttons whose parent is a spin box.
            if (qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
                continue;
            QVERIFY2(!mnemonicOf(b->text()).isEmpty(), qPrintable(b->text()));
            letters << mnemonicOf(b->text());
            reached.insert(b);
        }
        // Labels without a buddy take no focus, so only buddied labels are counted.
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->buddy())
                continue;
            QVERIFY2(!mnemonicOf(label->text()).isEmpty(), qPrintable(label->text()));
            letters << mnemonicOf(label->text());
            reached.insert(label->buddy());
        }
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        const auto inputs = page->findChildren<QWidget*>();
        // Every line edit, spin box and combo box must be reached by a buddy label. The edit
        // inside a spin box is skipped since the spin box itself is the target.
        for (QWidget* w : inputs) {
            const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                               qobject_cast<QComboBox*>(w);
            if (input && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                QVERIFY2(reached.contains(w), qPrintable(page->title()));
        }
    }
}

void TestPictureOptionsDialog::enterAndEscapeCloseTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Both keys hide the window. The quality typed before is stored either way, since each change was
// stored at once and Escape does not undo it.
void TestPictureOptionsDialog::enterAndEscapeCloseTheWindow() {
    QFETCH(int, key);
    auto* quality = m_dialog->page<ShrinkPage>()->quality;
    click(m_dialog->page<ShrinkPage>()->shrink);
    type(quality, QStringLiteral("40"));
    QTest::keyClick(quality, Qt::Key(key));
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_store->read(SettingKey::JpegQuality), QStringLiteral("40"));
}

// Only the listed pages are built, in the order given, so Application becomes the second tab and
// the layout page does not exist.
void TestPictureOptionsDialog::aWindowWithoutSomePagesLeavesThemOut() {
    m_dialog = std::make_unique<PictureOptionsDialog>(
        OptionsWindowServices{*m_store, *m_boxes, true, m_uk},
        QList<OptionsPageKind>{OptionsPageKind::Size, OptionsPageKind::Application});
    QCOMPARE(m_dialog->tabs()->count(), 2);
    QVERIFY(m_dialog->page<SizePage>());
    QVERIFY(!m_dialog->page<LayoutPage>());
    QCOMPARE(m_dialog->tabs()->tabText(1), QStringLiteral("&Application"));
}

// No control sets colours of its own, so a dark desktop palette reaches every one of them.
void TestPictureOptionsDialog::theWindowFollowsTheDesktopPalette() {
    // Saved so the application palette can be put back after the check.
    const QPalette before = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(dark);
    // Reopened so every control is created under the dark palette.
    openDialog();
    // A refused text's explanation shows too, in the palette's own text colour.
    type(m_dialog->page<LayoutPage>()->startCell, QStringLiteral("ZZZZ1"));
    QList<QWidget*> widgets = m_dialog->findChildren<QWidget*>();
    widgets.append(m_dialog.get());
    // No widget, the dialog included, may carry a palette of its own, and each must show the dark
    // text and base colours inherited from the application.
    for (QWidget* w : widgets) {
        QVERIFY2(!w->testAttribute(Qt::WA_SetPalette), w->metaObject()->className());
        QCOMPARE(w->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
        QCOMPARE(w->palette().color(QPalette::Base), dark.color(QPalette::Base));
    }
    // A screenshot is written only when this environment variable names a folder.
    const QString folder = qEnvironmentVariable("TAMBLOR_SCREENSHOTS");
    if (!folder.isEmpty())
        m_dialog->grab().save(folder + QStringLiteral("/options-dark.png"));
    QApplication::setPalette(before);
}

QTEST_MAIN(TestPictureOptionsDialog)
#include "tst_pictureoptionsdialog.moc"
