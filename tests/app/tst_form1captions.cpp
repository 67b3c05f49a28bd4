// Every caption of the main window fits its control at the scale the test runs at
// (QT_SCALE_FACTOR; CTest runs it at 1, 1.5 and 2), and no control paints a box of its own
// behind its caption. With TAMBLOR_SCREENSHOTS naming a folder, the window is saved there.
#include "app/Form1.h"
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
    return button.fontMetrics().boundingRect(contents, Qt::AlignCenter | Qt::TextWordWrap,
                                             button.text());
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

// Pixels as dark as caption text in the outermost columns of a button's contents rectangle.
int darkPixelsOnEdges(const QImage& window, qreal ratio, QPushButton& button,
                      const QRect& contents) {
    const QPoint origin = button.mapTo(button.window(), QPoint(0, 0));
    int dark = 0;
    for (int x : {contents.left(), contents.right()}) {
        for (int y = contents.top(); y <= contents.bottom(); ++y) {
            const QPoint at = (QPointF(origin + QPoint(x, y)) * ratio).toPoint();
            if (window.pixelColor(at).lightness() < 128)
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
        return scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale);
    }

private slots:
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
        m_form->grab().save(folder + QStringLiteral("/form1-%1x.png").arg(scaleName()));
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
                                     .arg(b->text())
                                     .arg(text.width())
                                     .arg(text.height())
                                     .arg(contents.width())
                                     .arg(contents.height())
                                     .arg(scaleName());
            QVERIFY2(contents.contains(text), qPrintable(what));
            // A button that draws its caption on one line needs it all on that line.
            if (!b->inherits("tamblor::app::WrappingPushButton"))
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= contents.width(),
                         qPrintable(what + QStringLiteral(" on one line")));
            // A caption is never broken inside a word.
            for (const QString& word : b->text().split(QLatin1Char(' ')))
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
            const int needed = o->fontMetrics().horizontalAdvance(o->text());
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
            const int captionEnd = radioRoom(*o) - o->fontMetrics().horizontalAdvance(o->text());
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
};

QTEST_MAIN(TestForm1Captions)
#include "tst_form1captions.moc"
