/*
 * Tests PictureOptionsEditor on an in-memory settings store, a scripted message-box service and a
 * UK English locale. The tests require that the editor starts from what the store holds and writes
 * back only the keys a change touches. A refused write must show one box and leave its keys to be
 * retried by the next change. A new display unit must convert every length, and bad cell or column
 * texts must be refused while good ones are stored tidied. QTest runs init before each test
 * function, so each one starts with an empty store and a fresh editor.
 */
#include "optionswindow/PictureOptionsEditor.h"
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QTest>

using namespace tamblor;
using namespace tamblor::pictureoptions;
using optionswindow::PictureOptionsEditor;
using platform::SettingKey;

// Registering the unit type lets QTest use it as a data column and fetch it with QFETCH.
Q_DECLARE_METATYPE(tamblor::pictureoptions::LengthUnit)

class TestPictureOptionsEditor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<platform::MemorySettingsStore> m_store;
    std::unique_ptr<platform::ScriptedMessageBoxService> m_boxes;
    std::unique_ptr<PictureOptionsEditor> m_editor;
    // The same locale goes to the editor and to readPictureOptions, so options read back from the
    // store are parsed exactly as the editor's were.
    const QLocale m_uk{QLocale::English, QLocale::UnitedKingdom};

    // The editor takes its options from the store when it is built, so a test that seeds the store
    // must build it again afterwards.
    void makeEditor() {
        m_editor = std::make_unique<PictureOptionsEditor>(*m_store, *m_boxes, m_uk);
    }

private slots:
    void init() {
        m_store = std::make_unique<platform::MemorySettingsStore>();
        m_boxes = std::make_unique<platform::ScriptedMessageBoxService>();
        makeEditor();
    }

    void aChangeStoresOnlyTheKeysItChanged() {
        QVERIFY(m_editor->change([](PictureOptions& o) { o.shrink.quality = 60; }));
        const QList<QPair<SettingKey, QString>> expected{{SettingKey::JpegQuality, "60"}};
        QCOMPARE(m_store->writes(), expected);
        // Clearing the log isolates the second change, which sets quality to the value it already
        // holds and so must produce no write at all.
        m_store->clearWrites();
        QVERIFY(m_editor->change([](PictureOptions& o) { o.shrink.quality = 60; }));
        QVERIFY(m_store->writes().isEmpty());
    }

    void theEditorStartsFromWhatTheStoreHolds() {
        m_store->set(SettingKey::StartCell, QStringLiteral("D7"));
        m_store->set(SettingKey::LengthUnit, QStringLiteral("mm"));
        makeEditor();
        QCOMPARE(m_editor->options().layout.startCell, QStringLiteral("D7"));
        QCOMPARE(m_editor->options().displayUnit, LengthUnit::Millimetre);
        QCOMPARE(m_editor->options(), readPictureOptions(*m_store, m_uk));
    }

    void aRefusedWriteShowsOneBoxAndIsRetriedByTheNextChange() {
        m_store->refuseWrites(true);
        QVERIFY(!m_editor->change([](PictureOptions& o) { o.upright = false; }));
        QVERIFY(!m_editor->change([](PictureOptions& o) { o.shrink.enabled = true; }));
        // Two refused changes in a row must produce only one box.
        QCOMPARE(m_boxes->boxes().size(), 1);
        QCOMPARE(m_boxes->texts().first(), QStringLiteral("The settings store refused the write."));
        m_store->refuseWrites(false);
        // Once writes are allowed, this change must also store the upright and shrink values of
        // the two refused changes, so those keys stay pending until a write succeeds.
        QVERIFY(m_editor->change([](PictureOptions& o) { o.layout.wrap = 4; }));
        QCOMPARE(m_store->read(SettingKey::Upright), QStringLiteral("0"));
        QCOMPARE(m_store->read(SettingKey::Shrink), QStringLiteral("1"));
        QCOMPARE(m_store->read(SettingKey::Wrap), QStringLiteral("4"));
    }

    void aNewUnitConvertsEveryLength_data() {
        QTest::addColumn<LengthUnit>("unit");
        QTest::addColumn<double>("width");
        // The expected widths assume a fresh store holds a width of 6 cm: 6 / 2.54 ≈ 2.362 in, 60
        // mm, 6 × 72 / 2.54 ≈ 170.08 pt and 6 × 96 / 2.54 ≈ 226.77 px.
        QTest::newRow("centimetres to inches") << LengthUnit::Inch << 6 / 2.54;
        QTest::newRow("centimetres to millimetres") << LengthUnit::Millimetre << 60.0;
        QTest::newRow("centimetres to points") << LengthUnit::Point << 6 * 72 / 2.54;
        QTest::newRow("centimetres to pixels") << LengthUnit::Pixel << 6 * 96 / 2.54;
    }
    void aNewUnitConvertsEveryLength() {
        QFETCH(LengthUnit, unit);
        QFETCH(double, width);
        // A gap of 0.5 cm, about 14.17 pt, gives a second length whose physical size must survive
        // the unit change.
        m_editor->change([](PictureOptions& o) { o.layout.gap = {0.5, LengthUnit::Centimetre}; });
        const double gapPoints = m_editor->options().layout.gap.points();
        QVERIFY(m_editor->setDisplayUnit(unit));
        const PictureOptions stored = readPictureOptions(*m_store, m_uk);
        QCOMPARE(stored.displayUnit, unit);
        QCOMPARE(stored.size.width.unit, unit);
        QVERIFY(qAbs(stored.size.width.value - width) < 1e-6);
        // Height is checked in points, 4 × 72 / 2.54 ≈ 113.39, so it must keep its physical size
        // whatever the new unit is.
        QVERIFY(qAbs(stored.size.height.points() - 4 * 72 / 2.54) < 1e-6);
        QCOMPARE(stored.layout.gap.unit, unit);
        QVERIFY(qAbs(stored.layout.gap.points() - gapPoints) < 1e-6);
    }

    void aTextThatIsNoValueIsRefusedAndNotStored_data() {
        QTest::addColumn<int>("field"); // 0 start cell, 1 name column, 2 picture column
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a start cell past the last column") << 0 << "ZZZZ1"
                                                           << "is not a cell";
        QTest::newRow("a start cell in row zero") << 0 << "A0"
                                                  << "is not a cell";
        QTest::newRow("a cell for the names' column") << 1 << "A1"
                                                      << "is not a column";
        QTest::newRow("a number for the pictures' column") << 2 << "7"
                                                           << "is not a column";
        // Refused because, in a fresh store, the names' column already holds this column
        // regardless of case.
        QTest::newRow("the pictures in the names' column") << 2 << "a"
                                                           << "two different columns";
    }
    void aTextThatIsNoValueIsRefusedAndNotStored() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const PictureOptions before = m_editor->options();
        std::optional<QString> problem;
        if (field == 0)
            problem = m_editor->setStartCell(text);
        else if (field == 1)
            problem = m_editor->setNameColumn(text);
        else
            problem = m_editor->setPictureColumn(text);
        QVERIFY(problem.has_value());
        QVERIFY2(problem->contains(reason), qPrintable(*problem));
        // A refused text must leave both the editor's options and the store's write log untouched.
        QCOMPARE(m_editor->options(), before);
        QVERIFY(m_store->writes().isEmpty());
    }

    void validTextsAreStoredTidied() {
        // An empty optional means the text was accepted, and the stored forms show leading spaces
        // trimmed and letters upper-cased.
        QVERIFY(!m_editor->setStartCell(QStringLiteral(" b3")));
        QVERIFY(!m_editor->setNameColumn(QStringLiteral("c")));
        QVERIFY(!m_editor->setPictureColumn(QStringLiteral("ab")));
        QCOMPARE(m_store->read(SettingKey::StartCell), QStringLiteral("B3"));
        QCOMPARE(m_store->read(SettingKey::MatchNameColumn), QStringLiteral("C"));
        QCOMPARE(m_store->read(SettingKey::MatchPictureColumn), QStringLiteral("AB"));
        // Emptied, the start cell is the active cell again.
        QVERIFY(!m_editor->setStartCell(QString()));
        QCOMPARE(m_store->read(SettingKey::StartCell), QString());
    }
};

QTEST_MAIN(TestPictureOptionsEditor)
#include "tst_pictureoptionseditor.moc"
