/*
 * Turns each run of slashes in a path into one slash, a leading run included: "//a///b" gives
 * "/a/b".
 */
#include "folderscan/CollapseSeparators.h"

namespace tamblor::folderscan {

QString CollapseSeparators(const QString& path) {
    // Paths without "//" go back as given.
    if (!path.contains(QLatin1String("//")))
        return path;
    QString out;
    out.reserve(path.size());
    const QChar slash(QLatin1Char('/'));
    for (const QChar c : path) {
        if (c == slash && !out.isEmpty() && out.back() == slash)
            continue;
        out.append(c);
    }
    return out;
}

} // namespace tamblor::folderscan
