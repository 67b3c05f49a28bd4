#pragma once

#include <QString>

namespace tamblor::engine {

// The spreadsheet applications that this program drives, as the texts shown to users name them.
enum class SpreadsheetProduct { TamblorSheets, LibreOfficeCalc };

// Every text that names the spreadsheet application, worded for the application in use and for
// this system's ways (package manager, system monitor). The wording lives in one table.
struct ApplicationTexts {
    // The five paragraphs of the start-up check's box, separated by two CR LF pairs.
    QString notInstalled;
    // The question asked when an instance is already running: CR, then CR LF CR LF.
    QString runningQuestion;
    // The Help button's advice.
    QString help;
};

ApplicationTexts applicationTexts(SpreadsheetProduct product);

} // namespace tamblor::engine
