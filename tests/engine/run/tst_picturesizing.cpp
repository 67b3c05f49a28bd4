/*
 * Checks which Picture members sizeInsertedPicture calls for a photo file and a set of
 * PictureOptions. The function is handed a RecordingPicture, which logs each member call with any
 * value, while photo() writes a 40 x 20 JPEG with a chosen orientation tag. Each data row compares
 * the whole log, so a wrong order or an extra call fails the row.
 */
#include "engine/SpreadsheetApplication.h"
#include "engine/run/PictureSizing.h"
#include "tests/OrientedPicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tamblor;
using engine::FlipAxis;

namespace {

// A picture that notes every member called on it, in order, and answers as a 200 x 100 one.
class RecordingPicture final : public engine::Picture {
public:
    // Each entry is a member name, plus a space and the value for setters taking a number, as in
    // "setRotation 90".
    QStringList calls;
    // Each getter logs through the comma operator, then returns a fixed answer: no offset, 200 x
    // 100, no turn or flip, ratio locked, placement Move.
    double top() override { return note("top"), 0; }
    double left() override { return note("left"), 0; }
    double width() override { return note("width"), 200; }
    double height() override { return note("height"), 100; }
    void select() override { note("select"); }
    void setTop(double v) override { note("setTop", v); }
    void setLeft(double v) override { note("setLeft", v); }
    void setWidth(double v) override { note("setWidth", v); }
    void setHeight(double v) override { note("setHeight", v); }
    double rotation() override { return note("rotation"), 0; }
    void setRotation(double v) override { note("setRotation", v); }
    void flip(FlipAxis axis) override {
        note(axis == FlipAxis::Horizontal ? "flipHorizontal" : "flipVertical");
    }
    bool horizontalFlip() override { return note("horizontalFlip"), false; }
    bool verticalFlip() override { return note("verticalFlip"), false; }
    bool lockAspectRatio() override { return note("lockAspectRatio"), true; }
    void setLockAspectRatio(bool) override { note("setLockAspectRatio"); }
    engine::Placement placement() override { return note("placement"), engine::Placement::Move; }
    void setPlacement(engine::Placement) override { note("setPlacement"); }

private:
    // The NaN default marks a call without a number, so it is logged by name alone.
    void note(const char* member, double value = qQNaN()) {
        calls << (qIsNaN(value) ? QString::fromLatin1(member)
                                : QStringLiteral("%1 %2").arg(QLatin1String(member)).arg(value));
    }
};

} // namespace

// What the run asks of each inserted picture: nothing at all when it is to be shown as inserted.
class TestPictureSizing : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Writes o<orientation>.jpg into the test's directory and returns its path; a failed open ends
    // the whole run through qFatal.
    QString photo(int orientation) {
        QFile file(m_dir->filePath(QStringLiteral("o%1.jpg").arg(orientation)));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(orientedJpeg(orientation, 40, 20));
        return file.fileName();
    }

private slots:
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its files.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void callsOnlyWhatDiffersFromThePictureAsInserted_data() {
        QTest::addColumn<int>("orientation"); // 0: no EXIF block
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("the defaults on a photo without orientation call nothing")
            << 0 << "natural" << true << QStringList{};
        QTest::newRow("the defaults on a photo stored upright call nothing")
            << 1 << "natural" << true << QStringList{};
        QTest::newRow("a photo turned right is turned, nothing read")
            << 6 << "natural" << true << QStringList{"setRotation 90"};
        QTest::newRow("a mirrored and turned photo is mirrored while unturned")
            << 7 << "natural" << true << QStringList{"flipHorizontal", "setRotation 90"};
        QTest::newRow("a flipped photo is flipped")
            << 4 << "natural" << true << QStringList{"flipVertical"};
        QTest::newRow("not upright, a turned photo is left alone")
            << 6 << "natural" << false << QStringList{};
        // The picture reads 200 x 100, so a width of 100 keeps the 2:1 ratio with a height of 100
        // * 100 / 200 = 50.
        QTest::newRow("a width reads the natural size, then sets both sides")
            << 0 << "w100pt" << true
            << QStringList{"width", "height", "setWidth 100", "setHeight 50"};
        // Orientation 8 turns by 270, so the 200 x 100 reading stands on end as 1:2; a height of
        // 100 then gives a width of 50, set after the turn.
        QTest::newRow("a turned photo is turned before its upright size is set")
            << 8 << "h100pt" << true
            << QStringList{"width", "height", "setRotation 270", "setWidth 50", "setHeight 100"};
        // A width of 300 against the 200 read leads to no setter, only the two reads.
        QTest::newRow("a size the picture already has is not set")
            << 0 << "w300pt" << true << QStringList{"width", "height"};
    }
    void callsOnlyWhatDiffersFromThePictureAsInserted() {
        QFETCH(int, orientation);
        QFETCH(QString, size);
        QFETCH(bool, upright);
        QFETCH(QStringList, calls);
        // Each row's size text must parse, as its result is dereferenced unchecked.
        pictureoptions::PictureOptions options;
        options.size = *pictureoptions::parseSizeText(size);
        options.upright = upright;
        RecordingPicture picture;
        engine::sizeInsertedPicture(picture, photo(orientation), options);
        QCOMPARE(picture.calls, calls);
    }
};

QTEST_MAIN(TestPictureSizing)
#include "tst_picturesizing.moc"
