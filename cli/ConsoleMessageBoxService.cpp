#include "cli/ConsoleMessageBoxService.h"

namespace tamblor::cli {

QString oneLine(const QString& text) {
    QString line = text;
    // The report's last paragraph asks for a screenshot of the box; a console has none.
    if (const qsizetype end = line.indexOf(QStringLiteral("\r\r")); end >= 0)
        line.truncate(end);
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.simplified();
}

ConsoleMessageBoxService::ConsoleMessageBoxService(Console& console, bool quiet)
    : m_console(console), m_quiet(quiet) {}

void ConsoleMessageBoxService::okWithCaption(const QString& text, const QString&,
                                             platform::MessageIcon icon) {
    if (icon == platform::MessageIcon::Warning) {
        ++m_reports;
        if (!m_muted)
            m_console.err << "tamblor: error: " << oneLine(text) << Qt::endl;
        return;
    }
    // The run's only other notice is "Done.", which the command's own summary says.
}

bool ConsoleMessageBoxService::yesNoWithCaption(const QString& text, const QString&) {
    if (!m_quiet)
        m_console.err << "tamblor: " << oneLine(text) << " Yes" << Qt::endl;
    return true;
}

} // namespace tamblor::cli
