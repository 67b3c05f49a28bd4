/*
 * Reads captions that mark Alt keys with "&": one function gives the visible text, the other the
 * marked character.
 */
#include "app/Mnemonics.h"

namespace tamblor::app {

QString shownText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "Move &Up" shows as "Move Up"; a trailing lone "&" is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown.append(caption[i]);
    }
    return shown;
}

QChar mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        // "A&&B" skips the doubled sign and has no mnemonic.
        ++i;
    }
    return {};
}

} // namespace tamblor::app
