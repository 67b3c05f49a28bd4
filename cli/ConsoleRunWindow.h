#pragma once

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "engine/run/RunWindow.h"

#include <QElapsedTimer>
#include <QStringList>

namespace tamblor::cli {

// The run window of a run from the command line: the options and the list come from the command
// line and never change; progress is one line on standard error that rewrites itself (count,
// percent, current file, rate), shown only when standard error is a terminal and not quiet.
class ConsoleRunWindow final : public engine::RunWindow {
public:
    ConsoleRunWindow(const InsertRequest& request, QStringList pictures, Console& console);

    bool toTheRight() override { return m_placement == Placement::Right; }
    bool belowEachOther() override { return m_placement == Placement::Below; }
    bool intoTargetFile() override { return !m_target.isEmpty(); }
    bool oneSheet() override { return m_placement != Placement::Sheets; }
    QString targetText() override { return m_target; }
    int entryCount() override { return int(m_pictures.size()); }
    QString entryText(int index) override;
    void setBusy(bool busy) override;
    void setProgressValue(double percent) override { m_percent = percent; }
    void setProgressText(const QString& text) override;
    void yield() override {}

    // The progress line for picture `index` of `count` after `seconds`.
    static QString progressLine(int index, int count, double percent, const QString& text,
                                double seconds);

private:
    void clearLine();

    Placement m_placement;
    QString m_target;
    QStringList m_pictures;
    Console& m_console;
    bool m_showProgress;
    int m_current = 0;
    double m_percent = 0;
    bool m_lineShown = false;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceDrawn;
};

} // namespace tamblor::cli
