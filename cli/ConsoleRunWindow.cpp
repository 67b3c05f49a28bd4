/*
 * Serves a command-line run as its run window. The fixed request and picture list answer the
 * engine's questions, and progress becomes one self-rewriting line on standard error. entryText
 * records which picture is current and setProgressValue keeps the percent. setProgressText redraws
 * at most about every 100 ms, and setBusy(false) wipes the line.
 */
#include "cli/ConsoleRunWindow.h"

#include <stdexcept>

namespace tamblor::cli {

namespace {
// A terminal needs no more than about ten redraws a second.
constexpr qint64 kRedrawEveryMs = 100;
constexpr qsizetype kLongestName = 40;
} // namespace

ConsoleRunWindow::ConsoleRunWindow(const InsertRequest& request, QStringList pictures,
                                   Console& console)
    : m_placement(request.placement), m_target(request.into), m_pictures(std::move(pictures)),
      m_console(console), m_showProgress(console.errIsTerminal && !request.quiet) {
    m_sinceStart.start();
}

QString ConsoleRunWindow::entryText(int index) {
    if (index < 1 || index > m_pictures.size())
        throw std::out_of_range("The list has no such entry.");
    m_current = index;
    return m_pictures.at(index - 1);
}

void ConsoleRunWindow::setBusy(bool busy) {
    if (!busy)
        clearLine();
}

void ConsoleRunWindow::setProgressText(const QString& text) {
    if (!m_showProgress || m_current == 0)
        return;
    // Redraws within the interval are skipped except for the last picture, so the final count
    // always reaches the screen.
    if (m_lineShown && m_sinceDrawn.elapsed() < kRedrawEveryMs && m_current != m_pictures.size())
        return;
    // '\r' returns to the line's start, and the escape after the text clears what a longer earlier
    // line left behind.
    m_console.err << '\r'
                  << progressLine(m_current, int(m_pictures.size()), m_percent, text,
                                  double(m_sinceStart.elapsed()) / 1000.0)
                  << "\x1b[K" << Qt::flush;
    m_lineShown = true;
    m_sinceDrawn.start();
}

void ConsoleRunWindow::clearLine() {
    if (!m_lineShown)
        return;
    m_console.err << "\r\x1b[K" << Qt::flush;
    m_lineShown = false;
}

QString ConsoleRunWindow::progressLine(int index, int count, double percent, const QString& text,
                                       double seconds) {
    QString name = text;
    name.remove(QStringLiteral("Processing: "));
    if (name.size() > kLongestName)
        name = QStringLiteral("...") + name.right(kLongestName - 3);
    // The rate counts finished pictures, index - 1: picture 11 after 5 seconds gives 2.0
    // pictures/s.
    const double rate = seconds > 0 ? (index - 1) / seconds : 0.0;
    return QStringLiteral("%1/%2 %3% %4 (%5 pictures/s)")
        .arg(index)
        .arg(count)
        .arg(percent, 0, 'f', 1)
        .arg(name)
        .arg(rate, 0, 'f', 1);
}

} // namespace tamblor::cli
