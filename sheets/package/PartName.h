#pragma once

#include <QString>

// Part names inside a package: "xl/worksheets/sheet1.xml", without a leading slash.
namespace tamblor::sheets::partname {

// The part a relationship target points at, resolved against the part that holds the
// relationship ("" for the package's own relationships). Empty when it leaves the package.
QString resolve(const QString& sourcePart, const QString& target);
// The target that points from `sourcePart` to `part`, relative to the source's folder.
QString relativeTarget(const QString& sourcePart, const QString& part);
// The relationships part of a part: "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString relationshipsOf(const QString& part);
// The name as written in [Content_Types].xml: with a leading slash.
QString contentTypeName(const QString& part);
// The extension after the last dot, lower case.
QString extension(const QString& part);

} // namespace tamblor::sheets::partname
