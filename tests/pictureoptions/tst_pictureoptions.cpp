/*
 * Tests parseSizeText, which turns the command-line size text into a SizeMode with width and
 * height lengths, and also tests the values a default PictureOptions holds. The accepted forms are
 * natural, width x height with one shared unit or a unit per number, and w or h followed by a
 * single length. Text without a unit, a zero length, a missing height and unknown words are
 * refused.
 */
#include "pictureoptions/PictureOptions.h"

#include <QTest>

using namespace tamblor::pictureoptions;

class TestPictureOptions : public QObject {
    Q_OBJECT
private slots:
    void readsTheCommandLineSize_data() {
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // An empty string marks a length that the row does not check.
        const QString any;
        QTest::newRow("natural is the file's own size")
            << "natural" << true << int(SizeMode::Natural) << any << any;
        QTest::newRow("one unit after both numbers applies to both")
            << "6x4cm" << true << int(SizeMode::Fit) << "6cm"
            << "4cm";
        QTest::newRow("each number may carry its own unit")
            << "2in x 50mm" << true << int(SizeMode::Fit) << "2in"
            << "50mm";
        // The x of px must not be taken as the separator: in 200pxx100px the first x belongs to
        // the unit and the second parts the lengths.
        QTest::newRow("the x of px does not part the lengths")
            << "200pxx100px" << true << int(SizeMode::Fit) << "200px"
            << "100px";
        QTest::newRow("a width alone")
            << "w200px" << true << int(SizeMode::Width) << "200px" << any;
        QTest::newRow("a height alone") << "h5cm" << true << int(SizeMode::Height) << any << "5cm";
        // Without a unit the numbers are not lengths, so 6x4 fails.
        QTest::newRow("a size without unit is refused") << "6x4" << false << 0 << any << any;
        QTest::newRow("a zero width is refused") << "w0cm" << false << 0 << any << any;
        QTest::newRow("a missing height is refused") << "6cmx" << false << 0 << any << any;
        QTest::newRow("a word that is no size is refused") << "large" << false << 0 << any << any;
    }
    void readsTheCommandLineSize() {
        QFETCH(QString, sizeText);
        QFETCH(bool, valid);
        const auto size = parseSizeText(sizeText);
        QCOMPARE(size.has_value(), valid);
        if (!valid)
            return;
        QFETCH(int, mode);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QCOMPARE(int(size->mode), mode);
        // Each expected length is parsed from text that carries its unit, so parse succeeds and
        // dereferencing it is sound.
        if (!width.isEmpty())
            QCOMPARE(size->width, *Length::parse(width));
        if (!height.isEmpty())
            QCOMPARE(size->height, *Length::parse(height));
        // No accepted size text turns on enlarging.
        QVERIFY(!size->enlarge);
    }

    void defaultsAreTheRunAsItAlwaysWasWithUprightPhotos() {
        const PictureOptions options;
        QCOMPARE(options.size.mode, SizeMode::Natural);
        QVERIFY(options.upright);
        QVERIFY(!options.shrink.enabled);
        QCOMPARE(options.layout.intoFile, FilePlacement::Stacked);
        QCOMPARE(options.layout.wrap, 0);
        QVERIFY(!options.layout.cellPerPicture);
        QCOMPARE(options.layout.caption, CaptionPlace::None);
        QVERIFY(!options.layout.tidySheetNames);
        QVERIFY(!options.match.enabled);
    }
};

QTEST_GUILESS_MAIN(TestPictureOptions)
#include "tst_pictureoptions.moc"
