// One insert run of every picture in a folder, below each other on one sheet, through the real
// main window and the real tamblor-sheets process, offscreen. Prints the pictures per second from
// the click to "Done." and how often the progress bar repainted meanwhile.
//   bench_run_program PROGRAM_FOLDER FOLDER   time a run over the folder's pictures
//   bench_run_program --make FOLDER COUNT     write COUNT small JPEG pictures into FOLDER
#include "app/CaptionProgressBar.h"
#include "app/Form1.h"
#include "engine/builtin/BuiltinApplicationProvider.h"
#include "engine/builtin/SocketChannel.h"
#include "engine/provider/ApplicationProviderFactory.h"
#include "picturelist/PictureListView.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/ScriptedRandomSource.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <cstdio>

using namespace tamblor;

namespace {

int makePictures(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // Sizes cycle through 80 to 119 wide and 60 to 89 high, so picture 45 is 85 x 75.
        QImage image(80 + i % 40, 60 + i % 30, QImage::Format_RGB32);
        // The hue moves 37 degrees per picture and wraps at 360, so neighbouring pictures differ
        // in colour.
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        QPainter(&image).drawEllipse(10, 10, 40, 30);
        // The padded four-digit index keeps QDir::Name order equal to creation order, as in
        // picture0042.jpg.
        image.save(QStringLiteral("%1/picture%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0')),
                   "JPEG", 85);
    }
    return 0;
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    // Each paint event is counted and then let through, because returning false leaves the
    // widget's own painting alone.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // QCoreApplication::arguments includes the program name, so four entries mean --make plus
    // FOLDER and COUNT, handled before the usual check.
    if (args.size() == 4 && args[1] == QLatin1String("--make"))
        return makePictures(args[2], args[3].toInt());
    if (args.size() != 3) {
        std::fprintf(stderr,
                     "usage: bench_run_program PROGRAM_FOLDER FOLDER | --make FOLDER COUNT\n");
        return 2;
    }

    platform::ScriptedMessageBoxService boxes;
    platform::ScriptedDialogService dialogs;
    platform::ScriptedDesktopService desktop;
    platform::ScriptedRandomSource random;
    platform::MemorySettingsStore settings;
    // The settings are written before the provider and the form are built, since both are given
    // the store.
    settings.set(platform::SettingKey::SpreadsheetApplication, QStringLiteral("builtin"));
    settings.set(platform::SettingKey::Option3, QStringLiteral("True"));
    settings.set(platform::SettingKey::Option2, QStringLiteral("False"));
    settings.set(platform::SettingKey::Snapshot, QStringLiteral("x"));
    const QString programFolder = args[1];
    auto provider = engine::makeApplicationProvider(settings, programFolder);
    app::Form1 form({boxes, dialogs, desktop, random, settings, programFolder, *provider, [] {}});
    form.Form_Load();
    form.show();

    QStringList pictures;
    const QDir folder(args[2]);
    // Only .jpg files are taken, sorted by name, which matches the names that --make writes.
    for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        pictures << folder.filePath(name);
    form.ListView1->list().append(pictures);

    PaintCounter counter;
    // The counter is installed just before the click, so it counts the progress bar's repaints
    // during the run alone.
    form.ProgressBar1->installEventFilter(&counter);
    QElapsedTimer timer;
    timer.start();
    // Only the time until click() returns is measured.
    form.PushButton2->click();
    const double seconds = timer.nsecsElapsed() / 1e9;

    // The run counts as clean only when exactly one message box appeared and its text was "Done.";
    // any other text or an extra box ends with status 1.
    if (boxes.texts() != QStringList{QStringLiteral("Done.")}) {
        std::fprintf(stderr, "the run did not end cleanly: %s\n",
                     qPrintable(boxes.texts().join(QLatin1String(" | "))));
        return 1;
    }
    // The run leaves its instance running and visible; end it.
    engine::builtin::BuiltinApplicationProvider::Options options;
    // A new provider attaches to the instance that is already running from the program folder,
    // instead of starting another one.
    options.program = engine::builtin::BuiltinApplicationProvider::programIn(programFolder);
    engine::builtin::BuiltinApplicationProvider sheets(options);
    auto instance = sheets.attachInstance();
    // The pictures are counted before Quit, while the instance can still answer.
    const int count = instance.application->activeSheet()->pictures()->count();
    instance.channel->call(sheets::protocol::kApplicationHandle, sheets::protocol::Member::Quit,
                           sheets::protocol::CallKind::Get, {});
    std::printf("%d pictures in %.3f s, %d on the sheet, progress bar painted %d times\n",
                int(pictures.size()), seconds, count, counter.paints);
    std::printf("pictures_per_second %.1f\n", pictures.size() / seconds);
    // The exit status is 0 only when the sheet holds as many pictures as there were files in the
    // list.
    return count == pictures.size() ? 0 : 1;
}
