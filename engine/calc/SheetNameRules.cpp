/*
 * Checks a proposed sheet name against a fixed sequence of rules and returns the first refusal it
 * finds: an empty name, one too long, a forbidden character, a leading or trailing apostrophe, and
 * last a clash with another sheet.
 */
#include "engine/calc/SheetNameRules.h"

namespace tamblor::engine::calc {

namespace {

constexpr int kMaxSheetNameLength = 31;
const QString kForbiddenCharacters = QStringLiteral(":\\/?*[]");

} // namespace

QString sheetNameRefusal(const QString& name, const QStringList& otherNames) {
    if (name.isEmpty())
        return QStringLiteral("A sheet name cannot be empty.");
    // The length counts UTF-16 units, so a character outside the basic plane counts as two.
    if (name.size() > kMaxSheetNameLength)
        return QStringLiteral("The sheet name \"%1\" is longer than %2 characters.")
            .arg(name)
            .arg(kMaxSheetNameLength);
    for (QChar c : name) {
        // Only the first forbidden character is named: "a/b*" reports the slash.
        if (kForbiddenCharacters.contains(c))
            return QStringLiteral("The sheet name \"%1\" contains the character %2, which sheet "
                                  "names cannot contain (: \\ / ? * [ ]).")
                .arg(name, QString(c));
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("The sheet name \"%1\" begins or ends with an apostrophe.").arg(name);
    for (const QString& other : otherNames) {
        // otherNames must leave out the sheet being named. Any match there, such as "sheet1"
        // against "Sheet1", is refused.
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The sheet name \"%1\" is already used by another sheet.")
                .arg(name);
    }
    return {};
}

} // namespace tamblor::engine::calc
