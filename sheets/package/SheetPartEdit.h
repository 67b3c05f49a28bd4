#pragma once

#include <QByteArray>
#include <QString>

// Changes to a worksheet part made on its bytes, so that a sheet of any size is edited without a
// tree of it in memory and everything else in it stays byte for byte. Parts that are not UTF-8
// (a byte-order mark of UTF-16) are edited through pugixml instead.
namespace tamblor::sheets::sheetpart {

// The bytes with the first sheet view's tabSelected flag set (selected) or removed.
QByteArray setTabSelected(const QByteArray& bytes, bool selected, const QString& partName);

// The bytes with <drawing r:id="relationshipId"/> where the schema places it (before
// legacyDrawing, tableParts, extLst and the like, or last), the relationships namespace
// declared on the root element when it is not.
QByteArray addDrawing(const QByteArray& bytes, const QString& relationshipId,
                      const QString& partName);

} // namespace tamblor::sheets::sheetpart
