#pragma once

#include "cli/Console.h"
#include "platform/MessageBoxService.h"

namespace tamblor::cli {

// The run's message boxes on standard error. Error reports (warning icon) are always printed, as
// one line without the window's request for a screenshot; other notices are not printed.
// Questions are answered Yes (go on), as a batch run has no one to ask. Once muted, reports are
// counted but not printed: they follow from a failure already printed.
class ConsoleMessageBoxService final : public platform::MessageBoxService {
public:
    ConsoleMessageBoxService(Console& console, bool quiet);

    void okWithCaption(const QString& text, const QString& caption,
                       platform::MessageIcon icon) override;
    bool yesNoWithCaption(const QString& text, const QString& caption) override;

    void mute() { m_muted = true; }
    // Error reports shown or muted so far.
    int reportCount() const { return m_reports; }

private:
    Console& m_console;
    bool m_quiet;
    bool m_muted = false;
    int m_reports = 0;
};

// A box's text as one line: breaks become spaces; an error report ends before its closing
// request to send a screenshot.
QString oneLine(const QString& text);

} // namespace tamblor::cli
