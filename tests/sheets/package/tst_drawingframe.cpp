/*
 * Checks that a picture's rotation, flips and size survive saving to the drawing part and opening
 * again. init makes a new workbook and inserts an 80 by 60 JPEG at C3. Each test changes that
 * picture, saves it with saveAs and reads the a:xfrm, a:ext and a:off attributes out of
 * xl/drawings/drawing1.xml with attributesOf. It then reopens the file through a second
 * application and compares the model. Sizes are compared after emu converts them, so the expected
 * values and the read-back values go through the same integer conversion.
 */
#include "pictureoptions/ExifOrientation.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/model/Units.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/OrientedPicture.h"
#include "tests/sheets/package/ZipEntries.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;
using tamblor::pictureoptions::turnForOrientation;

namespace {

// Expected values and the model's read-back doubles both pass through pointsToEmu, so comparisons
// happen in the integer units the XML holds.
long long emu(double points) {
    return units::pointsToEmu(points);
}

// The attributes of the first element of that name in the XML text.
QMap<QString, QString> attributesOf(const QByteArray& xml, const QString& element) {
    QMap<QString, QString> attributes;
    // The \b stops a search for a:ext from matching a:extLst. [^>]* takes everything up to the end
    // of the tag, including the slash of a self-closing tag.
    const QRegularExpression tag(QStringLiteral("<%1\\b([^>]*)>").arg(element));
    const auto found = tag.match(QString::fromUtf8(xml));
    // With no such element the map is empty, and value() then falls back to the default given,
    // which is what the rot check relies on for pictures with no turn.
    if (!found.hasMatch())
        return attributes;
    // Only double-quoted values are read. If a name is repeated in the tag, the last value wins.
    const QRegularExpression attribute(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    for (auto it = attribute.globalMatch(found.captured(1)); it.hasNext();) {
        const auto match = it.next();
        attributes.insert(match.captured(1), match.captured(2));
    }
    return attributes;
}

} // namespace

// A picture's turn, flips and size in the drawing part: written so that readers show the frame
// where the model shows the picture, and read back as the model had them.
class DrawingFrameTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SheetsApplication> m_application;
    std::shared_ptr<WorkbookModel> m_workbook;
    std::shared_ptr<PictureModel> m_picture; // stored 60 x 45 points, at C3 (96, 30)

    // Each call replaces m_reopenedApplication, which destroys the application from the previous
    // call, and returns the first picture on the first sheet. The member keeps the new application
    // alive while the returned picture is in use.
    std::shared_ptr<PictureModel> reopened(const QString& path) {
        m_reopenedApplication = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        return m_reopenedApplication->openWorkbook(path)->sheet(1)->picture(1);
    }
    std::unique_ptr<SheetsApplication> m_reopenedApplication;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_application = std::make_unique<SheetsApplication>(
            m_storage, std::make_shared<ImageStore>(m_dir->path()));
        m_workbook = m_application->addWorkbook();
        const QString path = m_dir->filePath(QStringLiteral("p.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(orientedJpeg(0, 80, 60));
        file.close();
        // Zero-based row 2, column 2 is C3, where insertPicture places the picture, matching the
        // (96, 30) position checked below.
        m_workbook->sheet(1)->setActiveCell({2, 2});
        m_picture = m_workbook->sheet(1)->insertPicture(path);
    }

    void writesEachOrientationsTurnSoTheFrameCoversTheShownBox_data() {
        QTest::addColumn<int>("orientation");
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("orientation %d", o) << o;
    }
    void writesEachOrientationsTurnSoTheFrameCoversTheShownBox() {
        QFETCH(int, orientation);
        const auto turn = turnForOrientation(orientation);
        // The width is set after the turn and flips, and the check below expects the shown box to
        // take that width. It is 30 wide and 40 tall when the sides swap, and 40 by 30 otherwise.
        m_picture->setRotation(turn.degrees);
        if (turn.flipHorizontal)
            m_picture->flip(true);
        if (turn.flipVertical)
            m_picture->flip(false);
        m_picture->setWidth(turn.swapsSides() ? 30.0 : 40.0); // two thirds of the stored
        const QRectF shown(m_picture->left(), m_picture->top(), m_picture->width(),
                           m_picture->height());
        QCOMPARE(shown, QRectF(96, 30, turn.swapsSides() ? 30 : 40, turn.swapsSides() ? 40 : 30));
        const QString path = m_dir->filePath(QStringLiteral("turned.xlsx"));
        m_workbook->saveAs(path);

        const QByteArray drawing = zipEntries(path).value("xl/drawings/drawing1.xml").bytes;
        const auto transform = attributesOf(drawing, QStringLiteral("a:xfrm"));
        // DrawingML writes rotation in 60000ths of a degree, so 90 becomes 5400000. A missing rot
        // defaults to "0" so that unturned orientations match 0 * 60000.
        QCOMPARE(transform.value(QStringLiteral("rot"), QStringLiteral("0")),
                 QString::number(turn.degrees * 60000));
        // Flips are checked by presence only, so flipH and flipV must be left out when the picture
        // is not flipped.
        QCOMPARE(transform.contains(QStringLiteral("flipH")), turn.flipHorizontal);
        QCOMPARE(transform.contains(QStringLiteral("flipV")), turn.flipVertical);
        // The extent is the unturned frame: the stored picture's shape, 40 x 30.
        const auto extent = attributesOf(drawing, QStringLiteral("a:ext"));
        QCOMPARE(extent.value(QStringLiteral("cx")).toLongLong(), emu(40));
        QCOMPARE(extent.value(QStringLiteral("cy")).toLongLong(), emu(30));
        // Turned about its centre, the frame covers the shown box.
        const auto offset = attributesOf(drawing, QStringLiteral("a:off"));
        // Worked example for a turn that swaps the sides: the shown box is 30 by 40 at (96, 30)
        // with its centre at (111, 50). The 40 by 30 frame is therefore written at (91, 35), and
        // turned 90 degrees about that centre it covers 96 to 126 across and 30 to 70 down.
        QCOMPARE(offset.value(QStringLiteral("x")).toLongLong(), emu(shown.center().x() - 20));
        QCOMPARE(offset.value(QStringLiteral("y")).toLongLong(), emu(shown.center().y() - 15));

        const auto back = reopened(path);
        // frame() compares the turn and flips as a whole. Positions and sizes are compared in EMU,
        // so small floating differences from the conversion do not fail the test.
        QCOMPARE(back->frame(), m_picture->frame());
        QCOMPARE(emu(back->left()), emu(shown.left()));
        QCOMPARE(emu(back->top()), emu(shown.top()));
        QCOMPARE(emu(back->width()), emu(shown.width()));
        QCOMPARE(emu(back->height()), emu(shown.height()));
    }

    // The picture read back from a file is turned, flipped and resized, which checks that changes
    // to an opened picture reach the saved drawing part rather than the values it was read with.
    void aPictureTurnedAfterOpeningIsWrittenTurned() {
        const QString path = m_dir->filePath(QStringLiteral("plain.xlsx"));
        m_workbook->saveAs(path);
        const auto opened = reopened(path);
        opened->setRotation(90);
        opened->flip(false);
        opened->setHeight(30); // locked: the width follows, 45 * 30 / 60
        const QString again = m_dir->filePath(QStringLiteral("again.xlsx"));
        // The opened picture's own workbook is saved here, not m_workbook.
        opened->sheet()->workbook()->saveAs(again);
        const QByteArray drawing = zipEntries(again).value("xl/drawings/drawing1.xml").bytes;
        const auto transform = attributesOf(drawing, QStringLiteral("a:xfrm"));
        QCOMPARE(transform.value(QStringLiteral("rot")), QStringLiteral("5400000"));
        QVERIFY(transform.contains(QStringLiteral("flipV")));
        const auto extent = attributesOf(drawing, QStringLiteral("a:ext"));
        // The extent is unturned: shown as 22.5 wide by 30 tall and turned 90 degrees, it is
        // written as cx 30 and cy 22.5.
        QCOMPARE(extent.value(QStringLiteral("cx")).toLongLong(), emu(30));
        QCOMPARE(extent.value(QStringLiteral("cy")).toLongLong(), emu(22.5));
        const auto back = reopened(again);
        QCOMPARE(back->rotation(), 90.0);
        QVERIFY(back->frame().flipVertical);
        QCOMPARE(emu(back->width()), emu(22.5));
        QCOMPARE(emu(back->height()), emu(30));
    }

    void anUnlockedRatioIsSavedUnlocked() {
        m_picture->setLockAspectRatio(false);
        const QString path = m_dir->filePath(QStringLiteral("free.xlsx"));
        m_workbook->saveAs(path);
        // Both settings are saved to the same path in turn, so each value has to be written out
        // rather than left at a default.
        QVERIFY(!reopened(path)->frame().lockAspectRatio);
        m_picture->setLockAspectRatio(true);
        m_workbook->saveAs(path);
        QVERIFY(reopened(path)->frame().lockAspectRatio);
    }
};

QTEST_MAIN(DrawingFrameTest)
#include "tst_drawingframe.moc"
