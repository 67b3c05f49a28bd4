/*
 * These tests check how names typed into sheet cells are matched to picture files. They cover how
 * a cell value is shown as text, how a file path gives a picture name, how column letters are
 * read, and how rows pair with pictures and are reported. Test data arrives as QVariant and is
 * turned into NameCell values (empty, number or text) before it reaches the matcher. matchNames
 * takes the names, the sheet row of the first name, the picture paths and a callback that says
 * whether a row's picture cell already holds something. The resulting MatchPlan is flattened into
 * short strings and integer lists for comparison, and matchReportText turns a plan into a
 * four-line summary.
 */
#include "engine/match/NameMatch.h"

#include <QElapsedTimer>
#include <QTest>

using namespace tamblor::engine::match;

namespace {

NameCell cellOf(const QVariant& value) {
    if (!value.isValid())
        return std::monostate{};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int)
        return value.toDouble();
    return value.toString();
}

std::vector<NameCell> cellsOf(const QVariantList& values) {
    std::vector<NameCell> cells;
    for (const QVariant& value : values)
        cells.push_back(cellOf(value));
    return cells;
}

// "row:picture" for each matched row, in order.
QString matchedText(const MatchPlan& plan) {
    QStringList parts;
    // Picture numbers are zero-based indexes into the list passed to matchNames, and rows are
    // sheet rows counted from the first row given.
    for (const MatchedRow& row : plan.matched)
        parts.append(QStringLiteral("%1:%2").arg(row.row).arg(row.picture));
    return parts.join(QLatin1Char(' '));
}

// Uses the same form with the name as it is shown, such as "3:Z9", or "2:123" for the number 123.
QString unmatchedText(const MatchPlan& plan) {
    QStringList parts;
    for (const UnmatchedName& name : plan.unmatched)
        parts.append(QStringLiteral("%1:%2").arg(name.row).arg(name.name));
    return parts.join(QLatin1Char(' '));
}

// Copies a vector of integer values into a QList<int> so QCOMPARE can print both sides.
template <typename T> QList<int> listOf(const std::vector<T>& values) {
    return QList<int>(values.begin(), values.end());
}

} // namespace

class TestNameMatch : public QObject {
    Q_OBJECT
private slots:
    void showsCellsAsTheGeneralFormatDoes_data() {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a whole number has no decimals") << QVariant(123.0) << "123";
        QTest::newRow("a fraction keeps its digits") << QVariant(1.5) << "1.5";
        // 0.1 + 0.2 is stored as 0.30000000000000004, which rounded to 15 significant digits is
        // 0.3.
        QTest::newRow("a sum of fractions shows rounded to 15 digits")
            << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("a negative whole number") << QVariant(-42.0) << "-42";
        QTest::newRow("minus zero shows as zero") << QVariant(-0.0) << "0";
        QTest::newRow("a large number shows as a power of ten") << QVariant(1e20) << "1E+20";
        QTest::newRow("a text with leading zeros stays as it is")
            << QVariant(QStringLiteral("00123")) << "00123";
        QTest::newRow("an empty cell shows nothing") << QVariant() << "";
    }
    void showsCellsAsTheGeneralFormatDoes() {
        QFETCH(QVariant, cell);
        QFETCH(QString, shown);
        QCOMPARE(shownText(cellOf(cell)), shown);
    }

    void namesPicturesByTheirFileNameWithoutTheLastExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("the extension goes") << "/p/SKU-1.jpg"
                                            << "SKU-1";
        QTest::newRow("only the last extension goes") << "/p/a.b.png"
                                                      << "a.b";
        QTest::newRow("a name without extension stays") << "/p/README"
                                                        << "README";
        // A leading dot starts the name, so nothing is stripped.
        QTest::newRow("a hidden file's dot is no extension") << "/p/.hidden"
                                                             << ".hidden";
        // Only the last path component is looked at, so the dot in "p.q" is not an extension.
        QTest::newRow("a dot in a folder name is not looked at") << "/p.q/photo"
                                                                 << "photo";
    }
    void namesPicturesByTheirFileNameWithoutTheLastExtension() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(pictureName(path), name);
    }

    void readsColumnLetters_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("number"); // 0: no column
        QTest::newRow("A is the first column") << "A" << 1;
        QTest::newRow("lower case is the same column") << "b" << 2;
        // Letters count in base 26 from A = 1, so AA is 1 × 26 + 1 = 27 and XFD is 24 × 676 + 6 ×
        // 26 + 4 = 16384.
        QTest::newRow("AA follows Z") << "AA" << 27;
        QTest::newRow("XFD is the last column") << "XFD" << 16384;
        // XFE would be 16385, one past the last column.
        QTest::newRow("XFE is beyond the sheet") << "XFE" << 0;
        QTest::newRow("a cell reference is no column") << "A1" << 0;
        QTest::newRow("nothing is no column") << "" << 0;
        QTest::newRow("a letter beyond ASCII is no column") << "Ä" << 0;
    }
    void readsColumnLetters() {
        QFETCH(QString, letters);
        QFETCH(int, number);
        // value_or turns "no column" into 0, the expected number for every refused input.
        QCOMPARE(columnNumber(letters).value_or(0), number);
    }

    void matchesEachRowToTheFirstPictureOfItsName_data() {
        // heldRows lists the sheet rows whose picture cell already holds something. unused holds
        // picture indexes, and occupied holds rows.
        QTest::addColumn<QVariantList>("names"); // from row 2
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QList<int>>("heldRows");
        QTest::addColumn<QString>("matched");
        QTest::addColumn<QString>("unmatched");
        QTest::addColumn<QList<int>>("unused");
        QTest::addColumn<QList<int>>("occupied");
        const QStringList abc{"/p/A1.jpg", "/p/B2.png", "/p/C3.jpeg"};
        // The names at rows 2, 3 and 4 are C3, A1 and B2, which are pictures 2, 0 and 1.
        QTest::newRow("codes as text each find their picture")
            << QVariantList{"C3", "A1", "B2"} << abc << QList<int>{} << "2:2 3:0 4:1"
            << "" << QList<int>{} << QList<int>{};
        // A number is matched by its shown text, so 1001.0 finds 1001.jpg.
        QTest::newRow("codes as numbers match pictures named by their digits")
            << QVariantList{1001.0, 7.0} << QStringList{"/p/7.jpg", "/p/1001.jpg"} << QList<int>{}
            << "2:1 3:0"
            << "" << QList<int>{} << QList<int>{};
        QTest::newRow("a text with leading zeros matches only the zeros' picture")
            << QVariantList{"00123", 123.0} << QStringList{"/p/123.jpg", "/p/00123.jpg"}
            << QList<int>{} << "2:1 3:0"
            << "" << QList<int>{} << QList<int>{};
        // 123 is shown as "123", which is not the "00123" of the only picture. The row is
        // therefore unmatched and picture 0 unused.
        QTest::newRow("a number does not match a name with leading zeros")
            << QVariantList{123.0} << QStringList{"/p/00123.jpg"} << QList<int>{} << ""
            << "2:123" << QList<int>{0} << QList<int>{};
        // Names are trimmed and compared without regard to case, on both the cell side and the
        // file side.
        QTest::newRow("spaces around a name and mixed case still match")
            << QVariantList{"  sku-9 ", "Sku-10"} << QStringList{"/p/SKU-9.jpg", "/p/sku-10.JPG"}
            << QList<int>{} << "2:0 3:1"
            << "" << QList<int>{} << QList<int>{};
        QTest::newRow("spaces inside a name are kept")
            << QVariantList{"a b"} << QStringList{"/p/ab.jpg"} << QList<int>{} << ""
            << "2:a b" << QList<int>{0} << QList<int>{};
        QTest::newRow("a repeated code gives each of its rows the picture")
            << QVariantList{"A1", "B2", "A1"} << abc << QList<int>{} << "2:0 3:1 4:0"
            << "" << QList<int>{2} << QList<int>{};
        // Once case is ignored, both files are named "x". The first path wins and the second
        // counts as unused, even though their folders differ.
        QTest::newRow("of two pictures with one name the first in the list wins")
            << QVariantList{"x"} << QStringList{"/one/X.png", "/two/x.jpg"} << QList<int>{} << "2:0"
            << "" << QList<int>{1} << QList<int>{};
        QTest::newRow("a name with no picture is listed with its row")
            << QVariantList{"A1", "Z9"} << abc << QList<int>{} << "2:0"
            << "3:Z9" << QList<int>{1, 2} << QList<int>{};
        QTest::newRow("a picture with no name is listed as unused")
            << QVariantList{"A1", "B2"} << abc << QList<int>{} << "2:0 3:1"
            << "" << QList<int>{2} << QList<int>{};
        // Row 3 would get picture 1, but its cell is already held. The row goes to occupied
        // instead of matched, and picture 1 is still not listed as unused.
        QTest::newRow("an occupied picture cell is left and its picture counts as used")
            << QVariantList{"A1", "B2"} << abc << QList<int>{3} << "2:0"
            << "" << QList<int>{2} << QList<int>{3};
        // Rows 2 to 4 hold no value, blanks and an empty text. None of them is matched or listed
        // as unmatched, so only row 5 appears.
        QTest::newRow("empty and blank cells are no names")
            << QVariantList{QVariant(), "   ", "", "B2"} << abc << QList<int>{} << "5:1"
            << "" << QList<int>{0, 2} << QList<int>{};
    }
    void matchesEachRowToTheFirstPictureOfItsName() {
        QFETCH(QVariantList, names);
        QFETCH(QStringList, pictures);
        QFETCH(QList<int>, heldRows);
        QFETCH(QString, matched);
        QFETCH(QString, unmatched);
        QFETCH(QList<int>, unused);
        QFETCH(QList<int>, occupied);
        QList<int> asked;
        // The first name sits in sheet row 2, and the callback records each row it is asked about.
        const MatchPlan plan = matchNames(cellsOf(names), 2, pictures, [&](int row) {
            asked.append(row);
            return heldRows.contains(row);
        });
        QCOMPARE(matchedText(plan), matched);
        QCOMPARE(unmatchedText(plan), unmatched);
        QCOMPARE(listOf(plan.unusedPictures), unused);
        QCOMPARE(listOf(plan.occupiedRows), occupied);
        // Only rows that have a picture are looked at in the picture column.
        QCOMPARE(asked.size(), qsizetype(plan.matched.size() + plan.occupiedRows.size()));
    }

    // The 53 names N0 to N52 fill rows 2 to 54. The callback marks row 2, N0's row, as held, so no
    // row gets a picture.
    void reportListsTheFirstFiftyAndCountsTheRest() {
        std::vector<NameCell> names;
        for (int i = 0; i < 53; ++i)
            names.push_back(QStringLiteral("N%1").arg(i));
        const QStringList pictures{"/p/N0.jpg", "/p/extra.png"};
        const MatchPlan plan = matchNames(names, 2, pictures, [](int row) { return row == 2; });
        // The name column passed as "a" and the picture column passed as "b" come out as A and B
        // in the cell references.
        const QString text = matchReportText(plan, pictures, "a", "b");
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Rows that got a picture: 0."));
        // Of the 52 unmatched names N1 to N52, the first fifty are listed (N1 in A3 through N50 in
        // A52) and the last two are only counted.
        QVERIFY2(lines[1].startsWith("Names with no picture (52): N1 (A3), N2 (A4), "),
                 qPrintable(lines[1]));
        QVERIFY2(lines[1].contains("N50 (A52)"), qPrintable(lines[1]));
        QVERIFY2(!lines[1].contains("N51"), qPrintable(lines[1]));
        QVERIFY2(lines[1].endsWith("N50 (A52) and 2 more."), qPrintable(lines[1]));
        // N0.jpg counts as used because its row was held, so only extra.png is listed.
        QCOMPARE(lines[2], QStringLiteral("Pictures that matched no row (1): extra.png."));
        QCOMPARE(lines[3], QStringLiteral("Picture cells that already held something, left as "
                                          "they were (1): B2."));
    }

    void reportSaysNoneForEmptyLists() {
        const QStringList pictures{"/p/A.jpg"};
        // An empty callback is passed here, and the one name still matches A.jpg, since case is
        // ignored.
        const MatchPlan plan = matchNames({QStringLiteral("a")}, 2, pictures, {});
        // An empty list is written as "none", with no count in parentheses.
        QCOMPARE(matchReportText(plan, pictures, "A", "B"),
                 QStringLiteral("Rows that got a picture: 1.\nNames with no picture: none.\n"
                                "Pictures that matched no row: none.\nPicture cells that already "
                                "held something, left as they were: none."));
    }

    // Ten thousand names against ten thousand pictures, half of them matching: a quadratic
    // matching would compare a hundred million pairs. The time is printed, not asserted.
    void matchesTenThousandRowsAgainstTenThousandPictures() {
        std::vector<NameCell> names;
        QStringList pictures;
        for (int i = 0; i < 10000; ++i) {
            // Odd i gives a number cell, and even i gives the text "sku-i".
            names.push_back(i % 2 ? NameCell(double(i))
                                  : NameCell(QStringLiteral("sku-%1").arg(i)));
            // Only multiples of 4 get a picture named SKU-i, so names like sku-2 find no picture.
            pictures.append(QStringLiteral("/photos/%1.jpg")
                                .arg(i % 4 == 0 ? QStringLiteral("SKU-%1").arg(i)
                                                : QStringLiteral("other-%1").arg(i)));
        }
        // The extra picture named 9999 is the only one a number row can match, and it sits at
        // index 10000.
        pictures.append(QStringLiteral("/photos/9999.jpg"));
        QElapsedTimer clock;
        clock.start();
        const MatchPlan plan = matchNames(names, 2, pictures, [](int) { return false; });
        qInfo("matched 10,000 rows against 10,001 pictures in %lld ms", clock.elapsed());
        // Rows of even i match "SKU-i" only when i is a multiple of 4; 9999 is the one number.
        QCOMPARE(plan.matched.size(), size_t(2500 + 1));
        QCOMPARE(plan.unmatched.size(), size_t(10000 - 2501));
        // i = 9999 sits in row 2 + 9999 = 10001 and is the last match, which shows that matches
        // come out in row order.
        QCOMPARE(plan.matched.back(), (MatchedRow{10001, 10000}));
        // The 10001 pictures minus the 2501 that matched leave 7500 unused.
        QCOMPARE(plan.unusedPictures.size(), size_t(10001 - 2501));
    }
};

QTEST_GUILESS_MAIN(TestNameMatch)
#include "tst_namematch.moc"
