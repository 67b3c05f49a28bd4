// Times "Add All Image File(s) In Folder" through the real main window, offscreen: from the click
// to the end of the busy state, with the dialogs answering "jpg" and the folder given as the
// first argument. Also times appending 100,000 entries to the shown list and repainting it.
#include "app/Form1.h"
#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/provider/UnavailableProvider.h"
#include "picturelist/PictureListView.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedDialogService.h"
#include "platform/ScriptedMessageBoxService.h"
#include "platform/ScriptedRandomSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tamblor;

namespace {

// Counts repaints of a widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    platform::ScriptedMessageBoxService boxes;
    platform::ScriptedDialogService dialogs;
    platform::ScriptedDesktopService desktop;
    platform::ScriptedRandomSource random;
    platform::MemorySettingsStore settings;
    engine::UnavailableProvider spreadsheets{QStringLiteral("not used")};
    app::Form1 form({boxes, dialogs, desktop, random, settings, QString(), spreadsheets, [] {}});
    form.show();
    QCoreApplication::processEvents();
    picturelist::PictureListView& list = *form.ListView1;
    PaintCounter counter;
    list.viewport()->installEventFilter(&counter);

    // A timer that should fire every 5 ms tells how long the window waited for a turn.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestStall = std::max(longestStall, sinceTick.restart()); });

    std::vector<double> times;
    int entries = 0;
    for (int run = 0; run <= runs; ++run) { // run 0 warms the caches
        form.PushButton8->click();
        dialogs.queueInput(QStringLiteral("jpg"));
        dialogs.queueFolder(folder);
        counter.paints = 0;
        longestStall = 0;
        sinceTick.start();
        ticker.start();
        QElapsedTimer timer;
        timer.start();
        form.PushButton4->click();
        const double ms = timer.nsecsElapsed() / 1e6;
        ticker.stop();
        entries = list.list().count();
        if (run > 0)
            times.push_back(ms);
        std::printf("run %d: %.1f ms, %d entries, %d repaints, longest wait for a turn %lld ms\n",
                    run, ms, entries, counter.paints, static_cast<long long>(longestStall));
    }
    std::printf("scan median ms: %.1f\n", median(times));

    form.PushButton8->click();
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many.append(QStringLiteral("/tmp/pictures/folder%1/picture%2.jpg").arg(i / 10).arg(i));
    QElapsedTimer append;
    append.start();
    list.list().append(many);
    list.viewport()->repaint();
    list.scrollIntoView(100000);
    list.viewport()->repaint();
    std::printf("append 100000 entries, repaint top and bottom ms: %.1f\n",
                append.nsecsElapsed() / 1e6);
    return 0;
}
