/*
 * Tests reading and writing PictureOptions through a settings store held in memory. An empty store
 * reads as the default options, with the display unit chosen from the locale. A full set of
 * non-default options reads back equal after it is written. One unreadable stored value leaves
 * every option at its default, and a stored length without a unit takes the stored display unit.
 */
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/MemorySettingsStore.h"

#include <QTest>

using namespace tamblor::pictureoptions;
using tamblor::platform::MemorySettingsStore;
using tamblor::platform::SettingKey;

class TestPictureOptionsSettings : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each test function, so each test starts with an empty store.
    void init() { m_store = std::make_unique<MemorySettingsStore>(); }

    void anEmptyStoreGivesTheDefaultsInTheLocalesUnit() {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        PictureOptions expected;
        expected.displayUnit = LengthUnit::Inch;
        // Only the display unit depends on the locale: inches for the United States and
        // centimetres for France.
        QCOMPARE(readPictureOptions(*m_store, us), expected);
        expected.displayUnit = LengthUnit::Centimetre;
        QCOMPARE(readPictureOptions(*m_store, QLocale(QLocale::French, QLocale::France)), expected);
    }

    void everyOptionReadsBackAsWritten() {
        PictureOptions options;
        options.displayUnit = LengthUnit::Millimetre;
        // Every field is set away from its default, so a field that the writer or the reader skips
        // makes the comparison fail.
        options.size = {SizeMode::Fit, {80, LengthUnit::Millimetre}, {2, LengthUnit::Inch}, true};
        options.upright = false;
        options.shrink = {true, 1200, 70};
        options.layout = {QStringLiteral("C4"),
                          FilePlacement::Below,
                          3,
                          {2, LengthUnit::Millimetre},
                          true,
                          CaptionPlace::Right,
                          true,
                          true};
        options.match = {true, QStringLiteral("Stock"), QStringLiteral("D"), 3,
                         QStringLiteral("AB")};
        writePictureOptions(*m_store, options);
        // No locale is passed, because the display unit written to the store must come back from
        // it.
        QCOMPARE(readPictureOptions(*m_store), options);
    }

    void aValueThatDoesNotReadGivesThatOptionsDefault_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("an unknown size mode") << int(SettingKey::PictureSize) << "huge";
        QTest::newRow("a width that is no length") << int(SettingKey::PictureWidth) << "wide";
        QTest::newRow("a flag that is neither 0 nor 1") << int(SettingKey::Upright) << "yes";
        QTest::newRow("a quality above 100") << int(SettingKey::JpegQuality) << "101";
        QTest::newRow("a negative wrap") << int(SettingKey::Wrap) << "-2";
        QTest::newRow("a column with a digit") << int(SettingKey::MatchNameColumn) << "A1";
        QTest::newRow("row zero") << int(SettingKey::MatchFirstRow) << "0";
        QTest::newRow("an unknown caption place") << int(SettingKey::Caption) << "above";
    }
    void aValueThatDoesNotReadGivesThatOptionsDefault() {
        QFETCH(int, key);
        QFETCH(QString, text);
        // Only the one bad key is stored; the German locale fixes the display unit at centimetres,
        // so the whole result can be compared with plain defaults.
        m_store->set(SettingKey(key), text);
        PictureOptions expected;
        expected.displayUnit = LengthUnit::Centimetre;
        QCOMPARE(readPictureOptions(*m_store, QLocale(QLocale::German, QLocale::Germany)),
                 expected);
    }

    void aBareStoredLengthIsInTheDisplayUnit() {
        m_store->set(SettingKey::LengthUnit, QStringLiteral("in"));
        m_store->set(SettingKey::PictureWidth, QStringLiteral("3"));
        // The stored width 3 has no unit, so it is read in the stored display unit, in, giving 3
        // inches.
        QCOMPARE(readPictureOptions(*m_store).size.width, (Length{3, LengthUnit::Inch}));
    }

private:
    std::unique_ptr<MemorySettingsStore> m_store;
};

QTEST_GUILESS_MAIN(TestPictureOptionsSettings)
#include "tst_pictureoptionssettings.moc"
