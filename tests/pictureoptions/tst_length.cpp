/*
 * Tests Length: parsing text in each unit into points, with an optional fallback unit for bare
 * numbers; refusing negative, unknown, empty and unitless-without-fallback text; reading text()
 * back through parse; converting between units at the same size; and the locale's default unit.
 */
#include "pictureoptions/Length.h"

#include <QLocale>
#include <QTest>

using namespace tamblor::pictureoptions;
// QTest columns need a registered metatype, so the optional unit can be a column only after this
// declaration.
Q_DECLARE_METATYPE(std::optional<LengthUnit>)

class TestLength : public QObject {
    Q_OBJECT
private slots:
    void parsesTextInEveryUnit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<LengthUnit>>("fallback");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("points");
        // An empty optional means no fallback, so a bare number has no unit and is refused.
        const std::optional<LengthUnit> none;
        // One inch is 2.54 cm and also 72 points, so 2.54cm gives 72 points.
        QTest::newRow("centimetres give 72/2.54 points each") << "2.54cm" << none << true << 72.0;
        QTest::newRow("millimetres with a space before the unit")
            << "25.4 mm" << none << true << 72.0;
        QTest::newRow("inches are 72 points") << "2in" << none << true << 144.0;
        QTest::newRow("points are themselves") << "7.5pt" << none << true << 7.5;
        // At 96 pixels to the inch, 96px is one inch, which is 72 points.
        QTest::newRow("pixels are 96 to the inch") << "96px" << none << true << 72.0;
        QTest::newRow("the unit in capitals") << "1IN" << none << true << 72.0;
        QTest::newRow("a bare number takes the fallback unit")
            << "1" << std::optional(LengthUnit::Inch) << true << 72.0;
        QTest::newRow("a bare number without fallback is refused") << "1" << none << false << 0.0;
        QTest::newRow("an unknown unit is refused") << "3ft" << none << false << 0.0;
        QTest::newRow("a negative length is refused") << "-3cm" << none << false << 0.0;
        QTest::newRow("text that is no number is refused") << "abc" << none << false << 0.0;
        QTest::newRow("empty text is refused")
            << "" << std::optional(LengthUnit::Point) << false << 0.0;
        QTest::newRow("a leading point is a number") << ".5in" << none << true << 36.0;
    }
    void parsesTextInEveryUnit() {
        QFETCH(QString, text);
        QFETCH(std::optional<LengthUnit>, fallback);
        QFETCH(bool, valid);
        QFETCH(double, points);
        const auto length = Length::parse(text, fallback);
        QCOMPARE(length.has_value(), valid);
        if (valid)
            QVERIFY(qAbs(length->points() - points) < 1e-9);
    }

    void textReadsBackAsTheSameLength() {
        for (const Length length :
             {Length{6, LengthUnit::Centimetre}, Length{2.5, LengthUnit::Inch},
              Length{200, LengthUnit::Pixel}, Length{0.1, LengthUnit::Millimetre},
              Length{12.25, LengthUnit::Point}}) {
            // The comparison is exact, and parse is given only the text, so text() must write the
            // unit and enough digits for values such as 0.1 mm or 12.25 pt to come back equal.
            QCOMPARE(Length::parse(length.text()), std::optional(length));
        }
    }

    void aLengthInAnotherUnitKeepsItsSize_data() {
        QTest::addColumn<double>("value");
        // The units travel through the table as ints and are cast back to LengthUnit.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("expected");
        // 5.08 cm is two inches; 1.5 inches at 96 pixels each is 144 pixels; 72 points make one
        // inch, which is 25.4 mm.
        QTest::newRow("centimetres to inches")
            << 5.08 << int(LengthUnit::Centimetre) << int(LengthUnit::Inch) << 2.0;
        QTest::newRow("inches to pixels")
            << 1.5 << int(LengthUnit::Inch) << int(LengthUnit::Pixel) << 144.0;
        QTest::newRow("points to millimetres")
            << 72.0 << int(LengthUnit::Point) << int(LengthUnit::Millimetre) << 25.4;
        QTest::newRow("the same unit leaves the number")
            << 3.3 << int(LengthUnit::Point) << int(LengthUnit::Point) << 3.3;
    }
    void aLengthInAnotherUnitKeepsItsSize() {
        QFETCH(double, value);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, expected);
        const Length converted = Length{value, LengthUnit(from)}.in(LengthUnit(to));
        QCOMPARE(converted.unit, LengthUnit(to));
        QVERIFY(qAbs(converted.value - expected) < 1e-9);
    }

    // Of the three locales, only the United States gets inches.
    void theLocaleChoosesInchesOnlyForTheUnitedStates() {
        QCOMPARE(defaultUnitFor(QLocale(QLocale::English, QLocale::UnitedStates)),
                 LengthUnit::Inch);
        QCOMPARE(defaultUnitFor(QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 LengthUnit::Centimetre);
        QCOMPARE(defaultUnitFor(QLocale(QLocale::German, QLocale::Germany)),
                 LengthUnit::Centimetre);
    }
};

QTEST_GUILESS_MAIN(TestLength)
#include "tst_length.moc"
