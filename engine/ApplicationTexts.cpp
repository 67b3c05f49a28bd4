/*
 * Builds the messages about the spreadsheet application from one fixed template each. The
 * product's name and product-specific phrases come from the table below. Paragraphs are separated
 * by CR LF pairs.
 */
#include "engine/ApplicationTexts.h"

#include <array>

namespace tamblor::engine {

namespace {

// What differs between the applications; the sentences around it are the same for each.
struct Wording {
    SpreadsheetProduct product;
    const char* name;
    const char* install;      // how to get it onto this computer
    const char* openNormally; // paragraph 2 after "2. Please "
    const char* doubleClick;  // paragraph 3 after "3. Please make sure that "
    const char* versions;     // paragraph 4 after "4. All versions of NAME are supported ..."
    const char* endProcess;   // how to end a running instance
};

// One entry per product; the order matters only for the fallback in wordingOf.
constexpr std::array<Wording, 2> kWordings{{
    {SpreadsheetProduct::TamblorSheets, "Tamblor Sheets",
     " (the program tamblor-sheets, installed with Tamblor in its program folder; reinstall "
     "Tamblor if it is missing)",
     "start tamblor-sheets from Tamblor's program folder in a terminal and make sure it starts "
     "immediately without any interrupting message (such as a missing library or display error)",
     "you may run the files in Tamblor's program folder and that Tamblor Sheets starts normally "
     "without any interrupting messages",
     "except for the rare copies left over from another version of Tamblor",
     "Use System Monitor > Processes > tamblor-sheets > End Process (or kill) if necessary."},
    {SpreadsheetProduct::LibreOfficeCalc, "LibreOffice Calc",
     " (install the libreoffice-calc package through the package manager)",
     "open LibreOffice Calc normally and make sure a blank spreadsheet opens immediately without "
     "any interrupting window (such as a LibreOffice document recovery window)",
     "when you double-click on a XLS or XLSX file that LibreOffice Calc opens normally without "
     "any interrupting messages",
     "except for the rare Flatpak and Snap installations",
     "Use System Monitor > Processes > soffice.bin > End Process (or kill) if necessary."},
}};

const Wording& wordingOf(SpreadsheetProduct product) {
    for (const Wording& w : kWordings) {
        if (w.product == product)
            return w;
    }
    // An unknown product gets the first entry's wording rather than an error.
    return kWordings.front();
}

} // namespace

ApplicationTexts applicationTexts(SpreadsheetProduct product) {
    const Wording& w = wordingOf(product);
    const QString name = QString::fromUtf8(w.name);
    const QString gap = QStringLiteral("\r\n\r\n");
    ApplicationTexts texts;
    // In paragraph 1, %2 is replaced by the install phrase. That phrase begins with a space and
    // carries its own parentheses, so for Calc the paragraph ends "...on this computer (install
    // the libreoffice-calc package through the package manager)."
    texts.notInstalled =
        QStringLiteral("Error 842001. A normal instance of %1 could not be created.").arg(name) +
        gap +
        QStringLiteral("1. Please make sure %1 is installed on this computer%2.")
            .arg(name, QString::fromUtf8(w.install)) +
        gap + QStringLiteral("2. Please %1.").arg(QString::fromUtf8(w.openNormally)) + gap +
        QStringLiteral("3. Please make sure that %1.").arg(QString::fromUtf8(w.doubleClick)) + gap +
        QStringLiteral("4. All versions of %1 are supported by this software %2.")
            .arg(name, QString::fromUtf8(w.versions));
    // %1 appears twice and arg fills both with the name. The end-process hint follows a lone '\r'
    // rather than the gap, and two CR LF pairs come before the question.
    texts.runningQuestion =
        QStringLiteral("%1 may be open. It is recommended that you close %1 first.").arg(name) +
        QLatin1Char('\r') + QString::fromUtf8(w.endProcess) + QStringLiteral("\r\n\r\n") +
        QStringLiteral("Would you like to proceed anyway?");
    // Only the name varies here; the rest of the sentence is the same for each product.
    texts.help =
        QStringLiteral("The %1 file must be closed in order to insert pictures into it.").arg(name);
    return texts;
}

} // namespace tamblor::engine
