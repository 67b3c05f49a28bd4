/*
 * The main window: it builds its controls at fixed pixel places taken from twips, inside a
 * scrolled LayoutWidget that m_layout places as it resizes, and two more layouts place the
 * controls inside the frames through the event filter. The constructor creates and connects the
 * controls, and Form_Load then restores options, pointer and placement before the window shows.
 * The window is also the RunWindow an insert run reads its options and list from and reports its
 * progress to. Runs and folder scans run inside their click handlers, yielding to the event loop;
 * m_running and m_scanning with their stop requests let the Start button and Escape end them.
 * Closing saves the placement and ends the program.
 */
#include "app/Form1.h"

#include "app/BorderTitleStyle.h"
#include "app/CaptionProgressBar.h"
#include "app/LayoutWidget.h"
#include "app/Mnemonics.h"
#include "app/PointerPolicy.h"
#include "app/Skin.h"
#include "app/StartUp.h"
#include "app/WindowPlacement.h"
#include "app/WrappingPushButton.h"
#include "engine/IsInstalled.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/prepare/PreparingProvider.h"
#include "engine/run/InsertRun.h"
#include "engine/run/WindowLayoutRun.h"
#include "guard/Guard.h"
#include "help/Help.h"
#include "help/SampleFiles.h"
#include "options/InsertOptions.h"
#include "optionswindow/PictureOptionsDialog.h"
#include "picturelist/AddAllImageFilesInFolder.h"
#include "picturelist/AddImageFiles.h"
#include "picturelist/DropFiles.h"
#include "picturelist/ListReordering.h"
#include "picturelist/PictureListView.h"
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/FileFound.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsWriteError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace tamblor::app {

using guard::GuardedProcedure;
using platform::SettingKey;

namespace {
// Layout lengths are given in twips; 15 twips make one pixel.
QRect twips(int left, int top, int width, int height) {
    // Each value is divided on its own and truncated: twips(120, 120, 7800, 405) is QRect(8, 8,
    // 520, 27).
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// How the controls follow a window made larger: the list takes the extra room, the buttons
// beside it keep to its right, and everything below it moves down and widens.
constexpr Growth kList{0, 0, 1, 1};
constexpr Growth kBesideList{1, 0, 0, 0};
constexpr Growth kAcrossTop{0, 0, 1, 0};
constexpr Growth kAcrossBelow{0, 1, 1, 0};
// The two half-width rows each take half of the extra width, so the left and right buttons of a
// row together still span the list's width.
constexpr Growth kLeftHalfBelow{0, 1, 0.5, 0};
constexpr Growth kRightHalfBelow{0.5, 1, 0.5, 0};
} // namespace

// Members are built in declaration order, so m_services is ready when m_runEndNotice takes its
// notification service and duration.
Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)),
      m_layout(QSize((120 + 7800 + 120) / 15, (7785 + 405 + 120) / 15)),
      m_runEndNotice(m_services.notifications, m_services.longRun, [] {
          // The clock given to the run-end notice counts steady-clock milliseconds, which
          // wall-clock changes do not move.
          return std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::steady_clock::now().time_since_epoch());
      }) {
    // Controls come first: the option object, the connections and the pointer policy all take
    // pointers to them.
    createControls();
    m_options = std::make_unique<options::InsertOptions>(
        options::OptionControls{Option1, Option2, Option3, Option4, Option5, Option6, Text1,
                                PushButton3},
        m_services.settings, m_services.dialogs, m_services.boxes);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton7, &QPushButton::clicked, this, &Form1::PushButton7_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    connect(PictureOptionsButton, &QPushButton::clicked, this, &Form1::PictureOptions_Click);
    // The shortcut belongs to this window, so Escape works while a run or scan yields to the event
    // loop.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &Form1::stopRequested);
    m_pointer.setListener([this](MousePointer p) { showPointer(p); });
    connectPictureList();
}

// Members are destroyed before the QWidget base deletes its children, so without this the group
// boxes would outlive m_frameStyle.
Form1::~Form1() {
    // The controls go before the frames' style that draws them.
    delete m_scroll;
}

void Form1::createScrolledContents() {
    // On a small screen or at a large scale the window may be smaller than its first size: the
    // controls then keep their places and the window scrolls.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The contents grow with the viewport, but their minimum size is the layout's first size,
    // 536×554 pixels, so below that the window scrolls.
    m_scroll->setWidgetResizable(true);
    m_contents = new LayoutWidget(m_layout);
    m_contents->setMinimumSize(m_layout.firstSize());
    m_scroll->setWidget(m_contents);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_scroll);
    resize(m_layout.firstSize());
}

// The frame and button factories below all register in m_layout, whose size and growth rules
// LayoutWidget applies on every resize.
void Form1::createControls() {
    createScrolledContents();
    setFont(QFont(QStringLiteral("Arial"), 8));
    // The window, its frames and options paint nothing of their own: they show the desktop
    // palette, light or dark, as the style draws it.
    QWidget* const window = m_contents;
    // QWidget::setStyle does not take ownership, so the frames' style is held here and must
    // outlive the frames.
    m_frameStyle = std::make_unique<BorderTitleStyle>();

    const auto inLayout = [](WindowLayout& layout) {
        // The layout is captured by reference, so a factory built for a frame's layout places its
        // buttons in that frame's coordinates.
        return [&layout](QWidget* parent, const QString& text, QRect geometry, Growth growth) {
            auto* b = new WrappingPushButton(text, parent);
            layout.add(b, geometry, growth);
            b->setFont(QFont(QStringLiteral("Arial"), 8));
            return b;
        };
    };
    const auto button = inLayout(m_layout);
    // Radio buttons are placed once and are in no layout: they keep their places inside their
    // frame.
    const auto option = [](QWidget* frame, const QString& text, QRect geometry) {
        auto* o = new QRadioButton(text, frame);
        o->setGeometry(geometry);
        return o;
    };
    const auto frame = [this, window](const QString& title, QRect geometry) {
        auto* f = new QGroupBox(title, window);
        // Every frame widens with the window and moves down with everything below the list.
        m_layout.add(f, geometry, kAcrossBelow);
        f->setStyle(m_frameStyle.get());
        return f;
    };

    PushButton7 = button(window, QStringLiteral("&Help"), twips(120, 120, 7800, 405), kAcrossTop);
    ListView1 = new picturelist::PictureListView(m_pointer, m_services.desktop,
                                                 m_services.programFolder, window);
    m_layout.add(ListView1, twips(120, 630, 6840, 2535), kList);
    PushButton5 =
        button(window, QStringLiteral("Move &Up"), twips(7080, 630, 840, 1200), kBesideList);
    PushButton6 =
        button(window, QStringLiteral("Move &Down"), twips(7080, 1950, 840, 1200), kBesideList);
    PushButton1 = button(window, QStringLiteral("&Add Image File(s)"), twips(120, 3270, 3840, 405),
                         kLeftHalfBelow);
    PushButton4 = button(window, QStringLiteral("Add All Image File(s) In &Folder"),
                         twips(4080, 3270, 3840, 405), kRightHalfBelow);
    PushButton8 =
        button(window, QStringLiteral("&Clear List"), twips(120, 3780, 3840, 405), kLeftHalfBelow);
    PushButton9 = button(window, QStringLiteral("Load Sample/E&xample Files"),
                         twips(4080, 3780, 3840, 405), kRightHalfBelow);

    Frame2 = frame(QStringLiteral("Import Options"), twips(120, 4260, 7800, 1020));
    Option5 = option(Frame2, QStringLiteral("Import all pictures to &one sheet"),
                     twips(240, 300, 5655, 255));
    Option6 = option(Frame2, QStringLiteral("Import each image file to a se&parate sheet"),
                     twips(240, 650, 5775, 255));
    // In the frame's free right-hand part, so every specified control keeps its place.
    // It keeps to the frame's right edge when the frame widens.
    m_importFrameLayout = std::make_unique<WindowLayout>(twips(120, 4260, 7800, 1020).size());
    PictureOptionsButton = inLayout(*m_importFrameLayout)(
        Frame2, QStringLiteral("Picture Optio&ns..."), twips(6120, 270, 1560, 660), kBesideList);
    // The filter sends the frame's resizes to eventFilter, which applies this layout.
    Frame2->installEventFilter(this);

    Frame1 = frame(QStringLiteral("Insert Location"), twips(120, 5340, 7800, 1800));
    Option2 = option(Frame1, QStringLiteral("Insert pictures on &top of each other"),
                     twips(240, 300, 5655, 255));
    Option1 = option(Frame1, QStringLiteral("Insert pictures to the &right of each other"),
                     twips(240, 650, 5775, 255));
    Option3 = option(Frame1, QStringLiteral("Insert pictures &below each other"),
                     twips(240, 1000, 5775, 255));
    Option4 = option(Frame1, QStringLiteral("Insert images &into this file:"),
                     twips(240, 1350, 2655, 255));
    // The target box widens with its frame, and its browse button keeps to the frame's right edge.
    Text1 = new QLineEdit(Frame1);
    m_frameLayout = std::make_unique<WindowLayout>(twips(120, 5340, 7800, 1800).size());
    m_frameLayout->add(Text1, twips(2880, 1305, 3735, 345), kAcrossTop);
    PushButton3 = inLayout(*m_frameLayout)(Frame1, QStringLiteral("&..."),
                                           twips(6720, 1305, 720, 345), kBesideList);
    Frame1->installEventFilter(this);

    PushButton2 = button(window, QStringLiteral("&Start Inserting Images"),
                         twips(120, 7260, 7800, 405), kAcrossBelow);
    ProgressBar1 = new CaptionProgressBar(window);
    m_layout.add(ProgressBar1, twips(120, 7785, 7800, 405), kAcrossBelow);
    // A range of 0 to 100 keeps the bar out of CaptionProgressBar's busy state, which needs
    // minimum and maximum equal.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setAlignment(Qt::AlignCenter);
    ProgressBar1->setCaption(QStringLiteral("Progress Bar"));

    // The layout's selection, set before any behaviour is connected.
    Option2->setChecked(true);
    Option5->setChecked(true);
}

// Returning the base result lets each resize still reach the frame itself.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Inside the wider "Insert Location" frame, the target's box widens and its button follows.
    if (watched == Frame1 && event->type() == QEvent::Resize)
        m_frameLayout->apply(Frame1->size());
    if (watched == Frame2 && event->type() == QEvent::Resize)
        m_importFrameLayout->apply(Frame2->size());
    return QWidget::eventFilter(watched, event);
}

void Form1::restoreOption(QRadioButton* option, SettingKey key) {
    // The stored text is read as a boolean, and the choice goes through the options object rather
    // than straight to the button.
    const bool selected = parseStoredBoolean(m_services.settings.read(key));
    m_options->setOption(option, selected);
}

void Form1::Form_Load() {
    guard::Guard g(GuardedProcedure::FormLoad, m_services.boxes);
    const QString folder = m_services.programFolder;

    // Each step runs through the guard, which reports its failure through the message boxes.
    g.line(100, [&] { Skin::apply(*this, folder); });
    const QString cursorFile = folder + QStringLiteral("/HAND-M.CUR");
    // The pointer picture is loaded only when its file exists; otherwise m_customPointer stays
    // empty and showPointer falls back to the default pointer.
    if (g.test(104, [&] { return platform::FileFound(cursorFile); }))
        g.line(106, [&] { m_customPointer = loadCursorFile(cursorFile); });
    g.line(108, [&] { homePageChance(m_services.random, m_services.desktop, homePage()); });
    const auto recordSamples = [&] { help::firstRunSampleStep(m_services.settings, folder); };
    // The same test runs again after the step, so the step repeats only while the Snapshot setting
    // is still empty.
    if (g.test(108, [&] { return m_services.settings.read(SettingKey::Snapshot).isEmpty(); }))
        g.line(108, recordSamples);
    if (g.test(124, [&] { return m_services.settings.read(SettingKey::Snapshot).isEmpty(); }))
        g.line(124, recordSamples);
    g.line(126, [&] {
        setWindowTitle(QLatin1String(kProductName));
        setWindowIcon(QIcon(
            QPixmap::fromImage(readImageOfFormat(folder + QStringLiteral("/tamblor.png"), "PNG"))));
    });
    g.line(126, [&] {
        m_services.boxes.setApplicationTitle(applicationTitle(QLatin1String(kProductName)));
    });
    g.line(128, [&] { ListView1->addColumn(QStringLiteral("Image File(s)")); });
    g.line(130, [&] { ListView1->header()->resizeSection(0, 6500 / 15); });
    g.line(132, [&] { restoreOption(Option5, SettingKey::Option5); });
    g.line(134, [&] { restoreOption(Option6, SettingKey::Option6); });
    g.line(136, [&] { restoreOption(Option1, SettingKey::Option1); });
    g.line(138, [&] { restoreOption(Option2, SettingKey::Option2); });
    g.line(140, [&] { restoreOption(Option3, SettingKey::Option3); });
    g.line(142, [&] { restoreOption(Option4, SettingKey::Option4); });
    // The browse button is usable only when "Insert images into this file" is the restored choice.
    if (g.test(144, [&] { return Option4->isChecked(); }))
        g.line(146, [&] { PushButton3->setEnabled(true); });
    else
        g.line(148, [&] { PushButton3->setEnabled(false); });
    g.line(150, [&] { m_options->setTargetText(m_services.settings.read(SettingKey::Text1)); });
    // Placement runs outside the guard, after the controls are restored.
    restorePlacement();
    g.line(152, [&] {
        // Without the spreadsheet application the program ends here, before the window is shown.
        if (!engine::CheckExcelInstalled(m_services.spreadsheets, m_services.boxes))
            m_services.endProgram();
    });
}

void Form1::restorePlacement() {
    const QRect available = screen()->availableGeometry();
    const QString stored = m_services.settings.read(SettingKey::WindowPlacement);
    // A stored placement that restoredPlacement accepts for the available screen area is used as
    // it is; otherwise the first size is fitted to that area, given the style's scroll-bar width.
    if (const auto placed = restoredPlacement(stored, available, minimumSizeHint())) {
        move(placed->topLeft());
        resize(placed->size());
        return;
    }
    resize(openingSize(m_layout.firstSize(), available.size(),
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

namespace {

// The run's pictures, in the order it inserts them.
QStringList runPaths(engine::RunWindow& window) {
    QStringList paths;
    // Entries are counted from 1 up to entryCount inclusive; an empty list gives no paths.
    for (int i = 1; i <= window.entryCount(); ++i)
        paths.append(window.entryText(i));
    return paths;
}

} // namespace

void Form1::PushButton2_Click() {
    // Pressed again while its run yields, the button is "Stop".
    if (m_running) {
        stopRequested();
        return;
    }
    // A stop left over from an earlier run is cleared before the new one starts.
    m_runStop.clear();
    m_running = true;
    // The options as they are when the run starts (what the options window changed last
    // counts); the list's pictures prepared ahead of it.
    const auto options = pictureoptions::readPictureOptions(m_services.settings);
    // The paths and options are taken once here, so changes to the list or settings during the run
    // do not reach it.
    engine::PreparingProvider preparing(m_services.spreadsheets, runPaths(*this), options.shrink);
    engine::startInsertRun(*this, preparing, m_services.boxes, m_runStop, options);
    // The run has returned, so the button starts a new run again.
    m_running = false;
}

void Form1::stopRequested() {
    // Escape with no run and no scan in progress changes nothing.
    if (m_running)
        m_runStop.request();
    if (m_scanning)
        m_scanStop.request();
}

void Form1::PushButton7_Click() {
    help::showHelp(m_services.boxes,
                   engine::applicationTexts(m_services.spreadsheets.product()).help);
}

void Form1::PushButton9_Click() {
    help::loadSampleFilesGuarded(ListView1->list(), {m_services.settings, m_services.boxes,
                                                     m_services.desktop, m_services.programFolder});
}

// These queries read the option buttons as they are at the moment the run asks.
bool Form1::toTheRight() {
    return Option1->isChecked();
}
bool Form1::belowEachOther() {
    return Option3->isChecked();
}
bool Form1::intoTargetFile() {
    return Option4->isChecked();
}
bool Form1::oneSheet() {
    return Option5->isChecked();
}
QString Form1::targetText() {
    return Text1->text();
}
int Form1::entryCount() {
    return ListView1->list().count();
}
QString Form1::entryText(int index) {
    return ListView1->list().text(index);
}

void Form1::PictureOptions_Click() {
    auto* dialog = new optionswindow::PictureOptionsDialog(
        {m_services.settings, m_services.boxes, m_services.calcInstalled()},
        optionswindow::allOptionsPages(), this);
    // The dialog is opened without blocking and deletes itself when closed, so each click makes a
    // new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void Form1::setBusy(bool busy) {
    keepAboveOtherWindows(busy);
    // The run-end notice is told whether the window is active at the end, as a notification
    // concerns runs that ended while it was not.
    if (busy)
        m_runEndNotice.runStarted();
    else
        m_runEndNotice.runEnded(isActiveWindow());
    if (busy) {
        // The start caption is kept only once, so a second busy call cannot save "&Stop" as the
        // caption to restore.
        if (m_startCaption.isEmpty())
            m_startCaption = PushButton2->text();
        PushButton2->setText(QStringLiteral("&Stop"));
    } else if (!m_startCaption.isEmpty()) {
        PushButton2->setText(m_startCaption);
    }
    // The hourglass doubles as the busy state that mousePointer reports as 11.
    m_pointer.setWindowPointer(busy ? MousePointer::Hourglass : MousePointer::Default);
}

void Form1::keepAboveOtherWindows(bool above) {
    // The run's application opens its window over this one; the progress and the Stop button
    // stay in sight above it for the run. Set on the native window, so the window manager
    // changes its layer without the window being hidden and shown again.
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, above);
}

void Form1::setProgressValue(double percent) {
    m_progressValue = percent;
    // The cast truncates: 99.7 shows as 99, while progressValue still returns 99.7.
    ProgressBar1->setValue(static_cast<int>(percent));
}

void Form1::setProgressText(const QString& text) {
    ProgressBar1->setCaption(text);
}

void Form1::yield() {
    // Pending clicks, Escape and paints are handled here, in the middle of a run or scan.
    QCoreApplication::processEvents();
}

void Form1::connectPictureList() {
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton5, &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(ListView1, &picturelist::PictureListView::filesDropped, this,
            &Form1::ListView1_OLEDragDrop);
    // The policy is a child of this window; buttons and background areas are watched separately.
    auto* policy = new PointerPolicy(m_pointer, this);
    for (QPushButton* b : {PushButton1, PushButton2, PushButton3, PushButton4, PushButton5,
                           PushButton6, PushButton7, PushButton8, PushButton9})
        policy->watchPushButton(b);
    for (QWidget* w : std::initializer_list<QWidget*>{this, m_contents, Frame1, Frame2, Option1,
                                                      Option2, Option3, Option4, Option5, Option6})
        policy->watchBackground(w);
}

void Form1::PushButton1_Click() {
    picturelist::addImageFiles(ListView1->list(), m_services.dialogs, m_services.settings,
                               m_services.boxes);
}

void Form1::PushButton4_Click() {
    // The same pattern as a run: the flag lets Escape reach m_scanStop while the scan yields
    // through the lambda.
    m_scanStop.clear();
    m_scanning = true;
    picturelist::addAllImageFilesInFolder(
        ListView1->list(), m_pointer, m_services.dialogs, m_services.settings, m_services.boxes,
        [this] { yield(); }, m_services.systemFolders, &m_scanStop);
    m_scanning = false;
}

void Form1::PushButton5_Click() {
    picturelist::moveUp(*ListView1, m_pointer, m_services.boxes);
}

void Form1::PushButton6_Click() {
    picturelist::moveDown(*ListView1, m_pointer, m_services.boxes);
}

void Form1::PushButton8_Click() {
    picturelist::clearList(*ListView1, m_pointer, m_services.boxes);
}

void Form1::ListView1_OLEDragDrop(const QStringList& paths) {
    picturelist::dropFiles(
        ListView1->list(), paths, m_services.boxes, [this] { yield(); }, m_services.systemFolders);
}

void Form1::showPointer(MousePointer pointer) {
    // The list's pointer is refreshed first, whichever pointer the window takes.
    ListView1->refreshCursor();
    switch (pointer) {
    case MousePointer::Default:
        unsetCursor();
        break;
    case MousePointer::Arrow:
        setCursor(Qt::ArrowCursor);
        break;
    case MousePointer::Hourglass:
        setCursor(Qt::WaitCursor);
        break;
    case MousePointer::Custom:
        // Without a pointer picture the custom pointer shows as the default one.
        if (m_customPointer)
            setCursor(*m_customPointer);
        else
            unsetCursor();
        break;
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // Every other setting is already saved; a running insert or scan is abandoned.
    try {
        // The rectangle is the window's position and size as they are when it closes.
        m_services.settings.write(SettingKey::WindowPlacement, placementText(QRect(pos(), size())));
    } catch (const platform::SettingsWriteError&) {
        // The window still closes; it opens at its first place next time.
    }
    event->accept();
    // The program ends here, so a run or scan still on the stack never returns to its handler.
    m_services.endProgram();
}

} // namespace tamblor::app
