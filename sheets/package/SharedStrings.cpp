/*
 * Each <si> directly under the root becomes one table entry, so the entries keep the indexes that
 * cells use to refer to them.
 */
#include "sheets/package/SharedStrings.h"

#include "sheets/model/StringTable.h"
#include "sheets/package/XmlStream.h"

namespace tamblor::sheets {

void readSharedStrings(const QByteArray& bytes, const QString& partName, StringTable& into) {
    XmlStream xml(bytes, partName);
    while (xml.next()) {
        if (xml.depth() == 2 && xml.isStart(QLatin1StringView("si")))
            into.append(xml.richText());
    }
}

} // namespace tamblor::sheets
