#include "app/Form1.h"

#include "app/CaptionProgressBar.h"
#include "app/PointerPolicy.h"
#include "app/Skin.h"
#include "app/StartUp.h"
#include "app/WrappingPushButton.h"
#include "engine/IsInstalled.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/run/InsertRun.h"
#include "guard/Guard.h"
#include "help/Help.h"
#include "help/SampleFiles.h"
#include "options/InsertOptions.h"
#include "picturelist/AddAllImageFilesInFolder.h"
#include "picturelist/AddImageFiles.h"
#include "picturelist/DropFiles.h"
#include "picturelist/ListReordering.h"
#include "picturelist/PictureListView.h"
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/FileFound.h"
#include "platform/MessageBoxService.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace tamblor::app {

using guard::GuardedProcedure;
using platform::SettingKey;

namespace {
// Layout lengths are given in twips; 15 twips make one pixel.
QRect twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

void paintWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    // Buttons fill with the button colour unless told to use the window's.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

// An option's background is its frame's: the style draws a frame's inside in a shade of the
// frame's colour, so an option filling its own rectangle would stand out as a box behind its
// caption.
void paintWhiteWithoutFill(QWidget* widget) {
    paintWhite(widget);
    widget->setAutoFillBackground(false);
}
} // namespace

Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    createControls();
    m_options = std::make_unique<options::InsertOptions>(
        options::OptionControls{Option1, Option2, Option3, Option4, Option5, Option6, Text1,
                                PushButton3},
        m_services.settings, m_services.dialogs, m_services.boxes);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton7, &QPushButton::clicked, this, &Form1::PushButton7_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &Form1::stopRequested);
    m_pointer.setListener([this](MousePointer p) { showPointer(p); });
    connectPictureList();
}

Form1::~Form1() = default;

void Form1::createControls() {
    setFixedSize(QSize((120 + 7800 + 120) / 15, (7785 + 405 + 120) / 15));
    setFont(QFont(QStringLiteral("Arial"), 8));
    paintWhite(this);

    const auto button = [this](QWidget* parent, const QString& text, QRect geometry) {
        auto* b = new WrappingPushButton(text, parent);
        b->setGeometry(geometry);
        b->setFont(QFont(QStringLiteral("Arial"), 8));
        return b;
    };
    const auto option = [](QWidget* frame, const QString& text, QRect geometry) {
        auto* o = new QRadioButton(text, frame);
        o->setGeometry(geometry);
        paintWhiteWithoutFill(o);
        return o;
    };
    const auto frame = [this](const QString& title, QRect geometry) {
        auto* f = new QGroupBox(title, this);
        f->setGeometry(geometry);
        paintWhite(f);
        return f;
    };

    PushButton7 = button(this, QStringLiteral("Help"), twips(120, 120, 7800, 405));
    ListView1 = new picturelist::PictureListView(m_pointer, m_services.desktop,
                                                 m_services.programFolder, this);
    ListView1->setGeometry(twips(120, 630, 6840, 2535));
    PushButton5 = button(this, QStringLiteral("Move Up"), twips(7080, 630, 840, 1200));
    PushButton6 = button(this, QStringLiteral("Move Down"), twips(7080, 1950, 840, 1200));
    PushButton1 = button(this, QStringLiteral("Add Image File(s)"), twips(120, 3270, 3840, 405));
    PushButton4 = button(this, QStringLiteral("Add All Image File(s) In Folder"),
                         twips(4080, 3270, 3840, 405));
    PushButton8 = button(this, QStringLiteral("Clear List"), twips(120, 3780, 3840, 405));
    PushButton9 =
        button(this, QStringLiteral("Load Sample/Example Files"), twips(4080, 3780, 3840, 405));

    Frame2 = frame(QStringLiteral("Import Options"), twips(120, 4260, 7800, 1020));
    Option5 = option(Frame2, QStringLiteral("Import all pictures to one sheet"),
                     twips(240, 300, 5655, 255));
    Option6 = option(Frame2, QStringLiteral("Import each image file to a separate sheet"),
                     twips(240, 650, 5775, 255));

    Frame1 = frame(QStringLiteral("Insert Location"), twips(120, 5340, 7800, 1800));
    Option2 = option(Frame1, QStringLiteral("Insert pictures on top of each other"),
                     twips(240, 300, 5655, 255));
    Option1 = option(Frame1, QStringLiteral("Insert pictures to the right of each other"),
                     twips(240, 650, 5775, 255));
    Option3 = option(Frame1, QStringLiteral("Insert pictures below each other"),
                     twips(240, 1000, 5775, 255));
    Option4 = option(Frame1, QStringLiteral("Insert images into this file:"),
                     twips(240, 1350, 2655, 255));
    Text1 = new QLineEdit(Frame1);
    Text1->setGeometry(twips(2880, 1305, 3735, 345));
    PushButton3 = button(Frame1, QStringLiteral("..."), twips(6720, 1305, 720, 345));

    PushButton2 =
        button(this, QStringLiteral("Start Inserting Images"), twips(120, 7260, 7800, 405));
    ProgressBar1 = new CaptionProgressBar(this);
    ProgressBar1->setGeometry(twips(120, 7785, 7800, 405));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setAlignment(Qt::AlignCenter);
    ProgressBar1->setCaption(QStringLiteral("Progress Bar"));

    // The layout's selection, set before any behaviour is connected.
    Option2->setChecked(true);
    Option5->setChecked(true);
}

void Form1::restoreOption(QRadioButton* option, SettingKey key) {
    const bool selected = parseStoredBoolean(m_services.settings.read(key));
    m_options->setOption(option, selected);
}

void Form1::Form_Load() {
    guard::Guard g(GuardedProcedure::FormLoad, m_services.boxes);
    const QString folder = m_services.programFolder;

    g.line(100, [&] { Skin::apply(*this, folder); });
    const QString cursorFile = folder + QStringLiteral("/HAND-M.CUR");
    if (g.test(104, [&] { return platform::FileFound(cursorFile); }))
        g.line(106, [&] { m_customPointer = loadCursorFile(cursorFile); });
    g.line(108, [&] { homePageChance(m_services.random, m_services.desktop, homePage()); });
    const auto recordSamples = [&] { help::firstRunSampleStep(m_services.settings, folder); };
    if (g.test(108, [&] { return m_services.settings.read(SettingKey::Snapshot).isEmpty(); }))
        g.line(108, recordSamples);
    if (g.test(124, [&] { return m_services.settings.read(SettingKey::Snapshot).isEmpty(); }))
        g.line(124, recordSamples);
    g.line(126, [&] {
        setWindowTitle(QLatin1String(kProductName));
        // Naming the format keeps Qt from loading every image plugin to guess it.
        setWindowIcon(QIcon(QPixmap(folder + QStringLiteral("/tamblor.png"), "PNG")));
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
    if (g.test(144, [&] { return Option4->isChecked(); }))
        g.line(146, [&] { PushButton3->setEnabled(true); });
    else
        g.line(148, [&] { PushButton3->setEnabled(false); });
    g.line(150, [&] { m_options->setTargetText(m_services.settings.read(SettingKey::Text1)); });
    g.line(152, [&] {
        if (!engine::CheckExcelInstalled(m_services.spreadsheets, m_services.boxes))
            m_services.endProgram();
    });
}

void Form1::PushButton2_Click() {
    // Pressed again while its run yields, the button is "Stop".
    if (m_running) {
        stopRequested();
        return;
    }
    m_runStop.clear();
    m_running = true;
    // Read at the start of each run: what the options window changed last counts.
    const auto options = pictureoptions::readPictureOptions(m_services.settings);
    engine::insertPictures(*this, m_services.spreadsheets, m_services.boxes, m_runStop, options);
    m_running = false;
}

void Form1::stopRequested() {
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

void Form1::setBusy(bool busy) {
    if (busy) {
        if (m_startCaption.isEmpty())
            m_startCaption = PushButton2->text();
        PushButton2->setText(QStringLiteral("Stop"));
    } else if (!m_startCaption.isEmpty()) {
        PushButton2->setText(m_startCaption);
    }
    m_pointer.setWindowPointer(busy ? MousePointer::Hourglass : MousePointer::Default);
}

void Form1::setProgressValue(double percent) {
    m_progressValue = percent;
    ProgressBar1->setValue(static_cast<int>(percent));
}

void Form1::setProgressText(const QString& text) {
    ProgressBar1->setCaption(text);
}

void Form1::yield() {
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
    auto* policy = new PointerPolicy(m_pointer, this);
    for (QPushButton* b : {PushButton1, PushButton2, PushButton3, PushButton4, PushButton5,
                           PushButton6, PushButton7, PushButton8, PushButton9})
        policy->watchPushButton(b);
    for (QWidget* w : std::initializer_list<QWidget*>{this, Frame1, Frame2, Option1, Option2,
                                                      Option3, Option4, Option5, Option6})
        policy->watchBackground(w);
}

void Form1::PushButton1_Click() {
    picturelist::addImageFiles(ListView1->list(), m_services.dialogs, m_services.settings,
                               m_services.boxes);
}

void Form1::PushButton4_Click() {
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
    // Every setting is already saved; a running insert or scan is abandoned.
    event->accept();
    m_services.endProgram();
}

} // namespace tamblor::app
