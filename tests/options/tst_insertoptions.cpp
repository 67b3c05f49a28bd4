/*
 * Tests the handler that ties six radio buttons, a path box and a browse button to a settings
 * store. Each test builds the same window, with buttons 1–4, the text box and the browse button in
 * one group box and buttons 5–6 in another, then drives the controls with clicks, keystrokes and
 * direct calls. Each test then reads back the in-memory store, the scripted file dialog and the
 * scripted message boxes. A fresh store, pair of services and handler are made for every test, so
 * no written key or queued answer carries over.
 */
#include "options/InsertOptions.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tamblor;
using platform::SettingKey;

// Each test function runs on state rebuilt by init(), so the order of the tests does not matter.
class TestInsertOptions : public QObject {
    Q_OBJECT
private:
    // Owns the whole widget tree; every control in c is a descendant and is deleted with it.
    std::unique_ptr<QWidget> m_window;
    // Pointers into m_window's tree, in the field order option1–option6, text1, pushButton3.
    options::OptionControls c{};
    // Borrowed view of the store that m_settingsOwner owns, for shorter calls in the tests.
    platform::MemorySettingsStore* m_settings = nullptr;
    std::unique_ptr<platform::MemorySettingsStore> m_settingsOwner;
    std::unique_ptr<platform::ScriptedDialogService> m_dialogs;
    std::unique_ptr<platform::ScriptedMessageBoxService> m_boxes;
    // Built last in init(), after every control and service it refers to exists.
    std::unique_ptr<options::InsertOptions> m_options;

    // The "<missing>" default lets a key that was never written be told apart from one written as
    // an empty text.
    QString stored(SettingKey key) { return m_settings->read(key, QStringLiteral("<missing>")); }
    // The four keys of the first group box, in button order, so a single compare checks that a
    // click saved the whole frame.
    QStringList frame1() {
        return {stored(SettingKey::Option1), stored(SettingKey::Option2),
                stored(SettingKey::Option3), stored(SettingKey::Option4)};
    }
    // One-based to match the button captions; n must lie between 1 and 6.
    QRadioButton* option(int n) {
        QRadioButton* all[] = {c.option1, c.option2, c.option3, c.option4, c.option5, c.option6};
        return all[n - 1];
    }

private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        // Two parents make two exclusive groups: checking 1–4 unchecks only within frame1, and 5–6
        // only within frame2.
        auto* frame1 = new QGroupBox(m_window.get());
        auto* frame2 = new QGroupBox(m_window.get());
        c = {new QRadioButton(QStringLiteral("1"), frame1),
             new QRadioButton(QStringLiteral("2"), frame1),
             new QRadioButton(QStringLiteral("3"), frame1),
             new QRadioButton(QStringLiteral("4"), frame1),
             new QRadioButton(QStringLiteral("5"), frame2),
             new QRadioButton(QStringLiteral("6"), frame2),
             new QLineEdit(frame1),
             new QPushButton(QStringLiteral("..."), frame1)};
        auto* layout1 = new QVBoxLayout(frame1);
        for (QWidget* w : std::initializer_list<QWidget*>{c.option1, c.option2, c.option3,
                                                          c.option4, c.text1, c.pushButton3})
            layout1->addWidget(w);
        auto* layout2 = new QVBoxLayout(frame2);
        layout2->addWidget(c.option5);
        layout2->addWidget(c.option6);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->addWidget(frame1);
        layout->addWidget(frame2);
        // Shown so that clicks and keystrokes reach visible controls.
        m_window->show();
        // The starting selection is set before the handler exists, so it produces no writes of its
        // own.
        c.option2->setChecked(true);
        c.option5->setChecked(true);
        m_settingsOwner = std::make_unique<platform::MemorySettingsStore>();
        m_settings = m_settingsOwner.get();
        m_dialogs = std::make_unique<platform::ScriptedDialogService>();
        m_boxes = std::make_unique<platform::ScriptedMessageBoxService>();
        m_boxes->setApplicationTitle(QStringLiteral("Tamblor"));
        // The handler is given the controls and the three services; the store and services outlive
        // it only until the next init() replaces them.
        m_options = std::make_unique<options::InsertOptions>(c, *m_settings, *m_dialogs, *m_boxes);
    }

    // Each row is a clicked button number, the expected Option1–Option4 values and whether
    // browsing should be enabled.
    void aClickSavesItsWholeFrameAndSetsTheBrowseButton_data() {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("frame1Keys");
        QTest::addColumn<bool>("browseEnabled");
        const QString t = QStringLiteral("True"), f = QStringLiteral("False");
        QTest::newRow("to the right of each other") << 1 << QStringList{t, f, f, f} << false;
        QTest::newRow("below each other") << 3 << QStringList{f, f, t, f} << false;
        // Only the fourth button enables the browse button.
        QTest::newRow("into this file clears the placements")
            << 4 << QStringList{f, f, f, t} << true;
    }
    void aClickSavesItsWholeFrameAndSetsTheBrowseButton() {
        QFETCH(int, clicked);
        QFETCH(QStringList, frame1Keys);
        QFETCH(bool, browseEnabled);
        option(clicked)->click();
        QCOMPARE(frame1(), frame1Keys);
        QCOMPARE(c.pushButton3->isEnabled(), browseEnabled);
        // A click saves only its own frame; Option5 from the other group box stays unwritten.
        QVERIFY(!m_settings->contains(SettingKey::Option5));
    }

    // Selecting button 6 disables buttons 1–3 but not 4, and the checked button 1 and its stored
    // True survive; selecting 5 again restores them.
    void separateSheetsGreyThePlacementsKeepingTheirValues() {
        c.option1->click();
        c.option6->click();
        QVERIFY(!c.option1->isEnabled() && !c.option2->isEnabled() && !c.option3->isEnabled());
        QVERIFY(c.option4->isEnabled());
        QVERIFY(c.option1->isChecked());
        QCOMPARE(stored(SettingKey::Option5), QStringLiteral("False"));
        QCOMPARE(stored(SettingKey::Option6), QStringLiteral("True"));
        QCOMPARE(stored(SettingKey::Option1), QStringLiteral("True"));
        c.option5->click();
        QVERIFY(c.option1->isEnabled() && c.option1->isChecked());
        QCOMPARE(stored(SettingKey::Option5), QStringLiteral("True"));
    }

    // Leaving button 4 disables browsing but keeps the path text typed meanwhile.
    void choosingAPlacementAfterTheFileKeepsTheText() {
        c.option4->click();
        QTest::keyClicks(c.text1, QStringLiteral("/w/b.xlsx"));
        c.option2->click();
        QVERIFY(!c.pushButton3->isEnabled());
        QCOMPARE(c.text1->text(), QStringLiteral("/w/b.xlsx"));
    }

    // Two keystrokes give two writes, each holding the text so far: "a", then "ab".
    void everyKeystrokeSavesTheWholeText() {
        m_settings->clearWrites();
        QTest::keyClicks(c.text1, QStringLiteral("ab"));
        QCOMPARE(m_settings->writes().size(), 2);
        QCOMPARE(m_settings->writes().at(0).second, QStringLiteral("a"));
        QCOMPARE(stored(SettingKey::Text1), QStringLiteral("ab"));
    }

    // A call from the program saves the frame even when nothing changes. Clearing must uncheck all
    // four buttons, though an auto-exclusive radio button will not uncheck itself, and it must
    // write nothing.
    void selectingFromTheProgramRunsTheClickBehaviourClearingRunsNothing() {
        m_options->setOption(c.option2, true); // already selected: still saved
        QCOMPARE(frame1(), (QStringList{"False", "True", "False", "False"}));
        m_settings->clearWrites();
        m_options->setOption(c.option2, false);
        QVERIFY(!c.option1->isChecked() && !c.option2->isChecked() && !c.option3->isChecked() &&
                !c.option4->isChecked());
        QVERIFY(m_settings->writes().isEmpty());
    }

    // A call from the program lets the store's error pass to the caller instead of showing a box,
    // and the button stays selected.
    void aRefusedWriteFromTheProgramReachesTheCaller() {
        m_settings->refuseWrites(true);
        QVERIFY_THROWS_EXCEPTION(platform::SettingsWriteError,
                                 m_options->setOption(c.option3, true));
        QVERIFY(c.option3->isChecked());
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    // One click and three keystrokes all fail to write, yet only one box appears, titled with the
    // name set in init().
    void refusedWritesByTheUserAreShownOnceAndNeverCrash() {
        m_settings->refuseWrites(true);
        c.option3->click();
        QTest::keyClicks(c.text1, QStringLiteral("xyz"));
        // One box for four refused writes.
        QCOMPARE(m_boxes->boxes().size(), 1);
        QCOMPARE(m_boxes->boxes().first().caption, QStringLiteral("Tamblor"));
        QVERIFY(c.option3->isChecked());
    }

    // Button 4 is selected first so that the browse button is enabled for the mouse click.
    void browsingPutsTheChosenPathIntoTheBoxAndSavesIt() {
        c.option4->click();
        m_dialogs->queueFiles({QStringLiteral("/data/target.xlsx")});
        QTest::mouseClick(c.pushButton3, Qt::LeftButton);
        // The dialog must be asked once, for a single file, with this title and filter.
        QCOMPARE(m_dialogs->calls().size(), 1);
        QCOMPARE(m_dialogs->calls().first().title, QStringLiteral("Select Excel File"));
        QCOMPARE(m_dialogs->calls().first().text, QStringLiteral("Excel Files (*.xl*)"));
        QVERIFY(!m_dialogs->calls().first().multiSelect);
        QCOMPARE(c.text1->text(), QStringLiteral("/data/target.xlsx"));
        QCOMPARE(stored(SettingKey::Text1), QStringLiteral("/data/target.xlsx"));
    }

    // With no file queued the scripted dialog returns nothing, and the box, store and message
    // boxes must all stay untouched.
    void cancellingTheBrowseDialogChangesNothing() {
        c.text1->setText(QStringLiteral("/old.xlsx"));
        m_settings->clearWrites();
        // Called directly, so the browse button's enabled state plays no part.
        m_options->browseTargetWorkbook();
        QCOMPARE(c.text1->text(), QStringLiteral("/old.xlsx"));
        QVERIFY(m_settings->writes().isEmpty());
        QVERIFY(m_boxes->boxes().isEmpty());
    }
};

QTEST_MAIN(TestInsertOptions)
#include "tst_insertoptions.moc"
