// Every caption of the main window fits its control at the scale the test runs at
// (QT_SCALE_FACTOR; CTest runs it at 1, 1.5 and 2, and once with a dark palette,
// TAMBLOR_DARK_PALETTE=1), and no control paints a box of its own behind its caption. Captions
// are measured as shown, without their mnemonic marker. With TAMBLOR_SCREENSHOTS naming a
// folder, the window is saved there.
#include "app/CaptionProgressBar.h"
#include "app/Form1.h"
#include "app/Mnemonics.h"
#include "engine/provider/UnavailableProvider.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/ScriptedRandomSource.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor;

namespace {

// The text a push button's style leaves room for: its contents rectangle, with the caption
// wrapped at spaces when the button is tall enough for more than one line.
QRect pushButtonText(QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return button.fontMetrics().boundingRect(
        contents, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button.text());
}

QRect pushButtonContents(QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// Room for an option's caption: from the start of its contents to the control's right edge.
int radioRoom(QRadioButton& radio) {
    QStyleOptionButton option;
    option.initFrom(&radio);
    option.text = radio.text();
    const QRect contents =
        radio.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &radio);
    return radio.width() - contents.left();
}

// Room for a frame's title: the frame's width less the title's indent on both sides.
int titleRoom(QGroupBox& frame, int* titleLeft) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = frame.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &frame);
    *titleLeft = label.left();
    return frame.width() - 2 * label.left();
}

// A pixel nearer the caption's colour than the button face's.
bool inkLike(const QColor& pixel, const QColor& text, const QColor& face) {
    return std::abs(pixel.lightness() - text.lightness()) <
           std::abs(pixel.lightness() - face.lightness());
}

// Pixels in the caption's colour in the outermost columns of a button's contents rectangle.
int darkPixelsOnEdges(const QImage& window, qreal ratio, QPushButton& button,
                      const QRect& contents) {
    const QColor text = button.palette().color(QPalette::ButtonText);
    const QColor face = button.palette().color(QPalette::Button);
    const QPoint origin = button.mapTo(button.window(), QPoint(0, 0));
    int dark = 0;
    for (int x : {contents.left(), contents.right()}) {
        for (int y = contents.top(); y <= contents.bottom(); ++y) {
            const QPoint at = (QPointF(origin + QPoint(x, y)) * ratio).toPoint();
            if (inkLike(window.pixelColor(at), text, face))
                ++dark;
        }
    }
    return dark;
}

} // namespace

class TestForm1Captions : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_programFolder;
    platform::ScriptedMessageBoxService m_boxes;
    platform::ScriptedDialogService m_dialogs;
    platform::ScriptedDesktopService m_desktop;
    platform::ScriptedRandomSource m_random;
    platform::MemorySettingsStore m_settings;
    engine::UnavailableProvider m_spreadsheets{QStringLiteral("not used")};
    std::unique_ptr<app::Form1> m_form;

    QString scaleName() const {
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        return (scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale)) +
               (dark() ? QStringLiteral("x-dark") : QStringLiteral("x"));
    }
    static bool dark() { return qEnvironmentVariableIntValue("TAMBLOR_DARK_PALETTE") == 1; }

private slots:
    // A dark desktop palette, as a dark desktop theme hands it to Qt.
    void initTestCase() {
        if (!dark())
            return;
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        palette.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
        palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
        palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
        palette.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
        palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
        palette.setColor(QPalette::Highlight, QColor(0x3d, 0x6e, 0xb0));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        QApplication::setPalette(palette);
    }

    void init() {
        m_programFolder = std::make_unique<QTemporaryDir>();
        m_form.reset();
        m_form = std::make_unique<app::Form1>(
            app::Form1Services{m_boxes, m_dialogs, m_desktop, m_random, m_settings,
                               m_programFolder->path(), m_spreadsheets, [] {}});
        m_form->Form_Load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // The window as the tests saw it, for a person to look at.
    void cleanupTestCase() {
        const QString folder = qEnvironmentVariable("TAMBLOR_SCREENSHOTS");
        if (folder.isEmpty() || !m_form)
            return;
        QDir().mkpath(folder);
        m_form->grab().save(folder + QStringLiteral("/form1-%1.png").arg(scaleName()));
    }

    void everyPushButtonCaptionFits() {
        const auto buttons = m_form->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 10);
        const QImage window = m_form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        for (QPushButton* b : buttons) {
            const QRect contents = pushButtonContents(*b);
            const QRect text = pushButtonText(*b);
            const QString what = QStringLiteral("\"%1\" needs %2 x %3 px, has %4 x %5 at scale %6")
                                     .arg(app::shownText(b->text()))
                                     .arg(text.width())
                                     .arg(text.height())
                                     .arg(contents.width())
                                     .arg(contents.height())
                                     .arg(scaleName());
            QVERIFY2(contents.contains(text), qPrintable(what));
            // A button that draws its caption on one line needs it all on that line.
            if (!b->inherits("tamblor::app::WrappingPushButton"))
                QVERIFY2(b->fontMetrics().horizontalAdvance(app::shownText(b->text())) <=
                             contents.width(),
                         qPrintable(what + QStringLiteral(" on one line")));
            // A caption is never broken inside a word.
            for (const QString& word : app::shownText(b->text()).split(QLatin1Char(' ')))
                QVERIFY2(b->fontMetrics().horizontalAdvance(word) <= contents.width(),
                         qPrintable(word));
            // As drawn: no stroke of the caption reaches the edges of the room the style leaves
            // it, which a clipped caption does.
            if (b->isEnabled()) {
                const int dark = darkPixelsOnEdges(window, ratio, *b, contents);
                QVERIFY2(
                    dark == 0,
                    qPrintable(what + QStringLiteral(": %1 dark pixels on its edges").arg(dark)));
            }
        }
    }

    void everyOptionCaptionFits() {
        const auto options = m_form->findChildren<QRadioButton*>();
        QCOMPARE(options.size(), 6);
        for (QRadioButton* o : options) {
            const int needed = o->fontMetrics().horizontalAdvance(app::shownText(o->text()));
            QVERIFY2(needed <= radioRoom(*o),
                     qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3 at scale %4")
                                    .arg(o->text())
                                    .arg(needed)
                                    .arg(radioRoom(*o))
                                    .arg(scaleName())));
            QVERIFY2(o->height() >= o->fontMetrics().height(), qPrintable(o->text()));
        }
    }

    void everyFrameTitleFits() {
        const auto frames = m_form->findChildren<QGroupBox*>();
        QCOMPARE(frames.size(), 2);
        for (QGroupBox* f : frames) {
            int left = 0;
            const int room = titleRoom(*f, &left);
            const int needed = f->fontMetrics().horizontalAdvance(f->title());
            QVERIFY2(needed <= room, qPrintable(f->title()));
        }
    }

    // An option paints nothing of its own behind its caption: where the caption is not drawn,
    // its pixels are the frame's own.
    void optionsShowTheirFramesBackground() {
        const QImage window = m_form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        for (QRadioButton* o : m_form->findChildren<QRadioButton*>()) {
            auto* frame = qobject_cast<QWidget*>(o->parent());
            // A point right of the caption inside the option, and one just below the option, in
            // the frame: both show the frame's background.
            const int captionEnd =
                radioRoom(*o) - o->fontMetrics().horizontalAdvance(app::shownText(o->text()));
            QVERIFY(captionEnd > 4);
            const QPoint inside = o->mapTo(m_form.get(), QPoint(o->width() - 2, o->height() / 2));
            const QPoint below(o->geometry().left() + 2, o->geometry().bottom() + 2);
            QVERIFY2(frame->childAt(below) == nullptr, qPrintable(o->text()));
            const QPoint beside = frame->mapTo(m_form.get(), below);
            const QColor a = window.pixelColor((QPointF(inside) * ratio).toPoint());
            const QColor b = window.pixelColor((QPointF(beside) * ratio).toPoint());
            QVERIFY2(a == b, qPrintable(QStringLiteral("\"%1\": %2 inside, %3 beside")
                                            .arg(o->text(), a.name(), b.name())));
        }
    }
    // The window shows the desktop palette: its background is the palette's window colour, every
    // option's caption is drawn in the palette's window text colour, and no control carries colours
    // of its own.
    void theWindowFollowsTheDesktopPalette() {
        const QPalette desktop = QApplication::palette();
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            const QPalette::ColorGroup group = w->palette().currentColorGroup();
            for (auto role : {QPalette::Base, QPalette::Text, QPalette::Window,
                              QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
                QCOMPARE(w->palette().color(group, role), desktop.color(group, role));
        }
        const QImage window = m_form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const auto pixel = [&](QWidget* w, QPoint at) {
            return window.pixelColor((QPointF(w->mapTo(m_form.get(), at)) * ratio).toPoint());
        };
        const QColor base = desktop.color(QPalette::Window);
        // Between the two rows of buttons, and inside a frame right of its options.
        QCOMPARE(pixel(m_form->PushButton1, QPoint(2, m_form->PushButton1->height() + 3)), base);
        QCOMPARE(
            pixel(m_form->Frame1, QPoint(m_form->Frame1->width() - 20, m_form->Option3->y() + 4)),
            base);
        if (dark())
            QVERIFY(base.lightness() < 60);
        const QColor text = desktop.color(QPalette::WindowText);
        for (QRadioButton* o : m_form->findChildren<QRadioButton*>()) {
            int ink = 0;
            const int from = o->width() - radioRoom(*o);
            const int to = from + o->fontMetrics().horizontalAdvance(app::shownText(o->text()));
            for (int x = from; x < to; ++x) {
                for (int y = 0; y < o->height(); ++y)
                    ink += inkLike(pixel(o, QPoint(x, y)), text, base) ? 1 : 0;
            }
            QVERIFY2(ink > 20, qPrintable(o->text()));
        }
    }

    // A frame's title sits in its top border: the line runs through the title's middle, and
    // there is no second line below the title.
    void frameTitlesSitInTheirBorders() {
        const QImage window = m_form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const QColor base = QApplication::palette().color(QPalette::Window);
        for (QGroupBox* f : m_form->findChildren<QGroupBox*>()) {
            QStyleOptionGroupBox option;
            option.initFrom(f);
            option.text = f->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = f->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, f);
            const auto lineInRow = [&](int y) {
                int line = 0;
                int all = 0;
                for (int x = label.right() + 8; x < f->width() - 8; ++x, ++all) {
                    const QPoint at = f->mapTo(m_form.get(), QPoint(x, y));
                    const QColor c = window.pixelColor((QPointF(at) * ratio).toPoint());
                    line += c != base ? 1 : 0;
                }
                return line * 2 > all;
            };
            bool throughTitle = false;
            for (int y = label.top(); y <= label.bottom(); ++y)
                throughTitle = throughTitle || lineInRow(y);
            QVERIFY2(throughTitle, qPrintable(f->title()));
            for (int y = label.bottom() + 1; y < label.bottom() + 8; ++y)
                QVERIFY2(!lineInRow(y), qPrintable(f->title() + QStringLiteral(" at %1").arg(y)));
        }
    }

    // The window fits the screen; where its first size does not, it scrolls to every control.
    void theWindowFitsTheScreenOrScrolls() {
        const QRect screen = m_form->screen()->availableGeometry();
        QVERIFY2(m_form->width() <= screen.width() && m_form->height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(m_form->width())
                                .arg(m_form->height())
                                .arg(screen.width())
                                .arg(screen.height())));
        auto* scroll = m_form->findChild<QScrollArea*>();
        QVERIFY(scroll);
        const bool cut = scroll->widget()->height() > scroll->viewport()->height();
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), cut);
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), false);
        scroll->ensureWidgetVisible(m_form->ProgressBar1);
        const QRect bar(m_form->ProgressBar1->mapTo(scroll->viewport(), QPoint(0, 0)),
                        m_form->ProgressBar1->size());
        QVERIFY(scroll->viewport()->rect().contains(bar));
    }
};

QTEST_MAIN(TestForm1Captions)
#include "tst_form1captions.moc"
