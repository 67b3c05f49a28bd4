#include "app/CaptionProgressBar.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using tamblor::app::CaptionProgressBar;

namespace {

// The bar as the style alone draws it, caption and all, in one go.
class StyleDrawnBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    QString caption;
    QString text() const override { return caption; }
};

QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

} // namespace

class TestCaptionProgressBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void looksAsTheStyleDrawsIt_data();
    void looksAsTheStyleDrawsIt();
    void aKeptBarStillShowsEachNewCaptionValueAndSize();
    void theStyleDrawsABarWithAValueTheSameAtAnyMoment();

private:
    void show(int value, const QString& caption);
    // The kept bar is composed once more than the style's own drawing: its antialiased corners
    // may round to one level apart, nothing more.
    void compareWithTheStyle();

    std::unique_ptr<CaptionProgressBar> m_bar;
    std::unique_ptr<StyleDrawnBar> m_reference;
};

void TestCaptionProgressBar::init() {
    m_bar = std::make_unique<CaptionProgressBar>();
    m_reference = std::make_unique<StyleDrawnBar>();
    for (QProgressBar* bar :
         {static_cast<QProgressBar*>(m_bar.get()), static_cast<QProgressBar*>(m_reference.get())}) {
        bar->resize(420, 24);
        bar->setRange(0, 100);
    }
}

void TestCaptionProgressBar::show(int value, const QString& caption) {
    m_bar->setValue(value);
    m_bar->setCaption(caption);
    m_reference->setValue(value);
    m_reference->caption = caption;
}

void TestCaptionProgressBar::compareWithTheStyle() {
    const QImage kept = rendered(*m_bar);
    const QImage drawn = rendered(*m_reference);
    QCOMPARE(kept.size(), drawn.size());
    QVERIFY(largestDifference(kept, drawn) <= 1);
}

void TestCaptionProgressBar::looksAsTheStyleDrawsIt_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty, with the resting caption") << 0 << "Progress Bar" << true;
    QTest::newRow("part way, with a file name") << 37 << "Processing: 100% sure.png" << true;
    QTest::newRow("full") << 100 << "Processing: last.jpg" << true;
    QTest::newRow("part way while disabled") << 60 << "Processing: a.jpg" << false;
    QTest::newRow("part way without a caption") << 50 << "" << true;
}

void TestCaptionProgressBar::looksAsTheStyleDrawsIt() {
    QFETCH(int, value);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    show(value, caption);
    m_bar->setEnabled(enabled);
    m_reference->setEnabled(enabled);
    compareWithTheStyle();
}

void TestCaptionProgressBar::aKeptBarStillShowsEachNewCaptionValueAndSize() {
    show(10, QStringLiteral("Processing: a.jpg"));
    compareWithTheStyle();
    // The same bar with the next caption, then the next value.
    show(10, QStringLiteral("Processing: b.jpg"));
    compareWithTheStyle();
    QVERIFY(largestDifference(rendered(*m_bar), rendered(*m_reference)) <= 1);
    show(55, QStringLiteral("Processing: b.jpg"));
    compareWithTheStyle();
    m_bar->resize(300, 30);
    m_reference->resize(300, 30);
    compareWithTheStyle();
}

// The bar is kept on the understanding that the style draws it from its look alone; a style that
// animated a bar with a value would show it frozen.
void TestCaptionProgressBar::theStyleDrawsABarWithAValueTheSameAtAnyMoment() {
    show(40, QStringLiteral("Processing: a.jpg"));
    m_reference->show();
    const QImage before = rendered(*m_reference);
    QTest::qWait(300);
    QCOMPARE(rendered(*m_reference), before);
}

QTEST_MAIN(TestCaptionProgressBar)
#include "tst_captionprogressbar.moc"
