#include "folderscan/FileAttributes.h"

#include <QFile>

namespace tamblor::folderscan {

namespace {
int bit(FileAttribute a) {
    return static_cast<int>(a);
}

// The path without trailing slashes, so that lstat sees a link rather than its target.
QString withoutTrailingSlashes(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == QLatin1Char('/'))
        --end;
    return path.left(end);
}

QString lastName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

int attributeValue(const QString& name, bool isLink, const struct stat& target,
                   const SystemFolders& system) {
    int value = 0;
    if (name.startsWith(QLatin1Char('.')))
        value |= bit(FileAttribute::Hidden);
    if (system.contains(name, target))
        value |= bit(FileAttribute::Hidden) | bit(FileAttribute::System);
    if (S_ISDIR(target.st_mode))
        value |= bit(FileAttribute::Directory);
    if (S_ISREG(target.st_mode))
        value |= bit(FileAttribute::Archive);
    if ((target.st_mode & S_IWUSR) == 0)
        value |= bit(FileAttribute::ReadOnly);
    if (isLink)
        value |= bit(FileAttribute::ReparsePoint);
    return value;
}

std::optional<int> fileAttributes(const QString& path, const SystemFolders& system) {
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QByteArray encoded = QFile::encodeName(trimmed);
    struct stat own {};
    if (::lstat(encoded.constData(), &own) != 0)
        return std::nullopt;
    const bool isLink = S_ISLNK(own.st_mode);
    struct stat target = own;
    if (isLink && ::stat(encoded.constData(), &target) != 0)
        target = own;
    return attributeValue(lastName(trimmed), isLink, target, system);
}

bool isHiddenSystemFolder(const QString& path, const SystemFolders& system) {
    // Both singled-out values carry the hidden bit, which the name decides (or being one of the
    // system folders, which share their names); only such names need a look at the file system.
    // A walk asks this of every folder twice: the name is looked at in place.
    QStringView trimmed(path);
    while (trimmed.size() > 1 && trimmed.back() == QLatin1Char('/'))
        trimmed.chop(1);
    const QStringView name = trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
    if (!name.startsWith(QLatin1Char('.')) && !system.mayBe(name))
        return false;
    const std::optional<int> value = fileAttributes(path, system);
    return value && (*value == AttributeRule::kHiddenSystemFolder ||
                     *value == AttributeRule::kHiddenSystemJunction);
}

bool isRootFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    for (const QChar c : path) {
        if (c != QLatin1Char('/'))
            return false;
    }
    return true;
}

} // namespace tamblor::folderscan
