/*
 * Writes from nothing the XML of package parts that a save must add. addWorkbookSkeleton puts the
 * minimal set of parts of a new workbook into PackageParts. Its app and core properties come from
 * appProperties and coreProperties, which can later be called again with real values. worksheet
 * serializes one sheet, and emptyDrawing gives the drawing root that appendPicture fills with
 * anchors. Every part starts with the same XML declaration and is built by joining byte strings.
 */
#include "sheets/package/NewParts.h"

#include "sheets/model/SheetModel.h"
#include "sheets/model/Units.h"
#include "sheets/package/CellXml.h"
#include "sheets/package/ColumnWidth.h"
#include "sheets/package/PackageParts.h"
#include "sheets/package/PackageTypes.h"

#include <QString>
#include <algorithm>

namespace tamblor::sheets::newparts {

namespace {

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Qt's HTML escaping covers <, >, & and ", which is what text and attribute values here need.
QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// Up to 15 significant digits in the shortest form: 8.43 stays "8.43", and 15.0 becomes "15".
QByteArray number(double value) {
    return QByteArray::number(value, 'g', 15);
}

// "A1" notation of a cell.
QByteArray cellName(CellAddress cell) {
    // Bijective base 26 on the one-based column: zero-based column 27 gives 28, then (27 % 26) = 1
    // is 'B' and 27 / 26 = 1 gives 'A', so with zero-based row 4 the name is "AB5".
    QByteArray letters;
    for (int column = cell.column + 1; column > 0; column = (column - 1) / 26)
        letters.prepend(char('A' + (column - 1) % 26));
    return letters + QByteArray::number(cell.row + 1);
}

} // namespace

void addWorkbookSkeleton(PackageParts& parts) {
    using namespace types;
    // Content types register the rels and xml extensions and override four parts; parts added
    // later need their own overrides.
    parts.setBytes(
        QStringLiteral("[Content_Types].xml"),
        kDeclaration + "<Types xmlns=\"" + kContentTypesNamespace +
            "\"><Default Extension=\"rels\" ContentType=\"" + kRelationshipsContentType +
            "\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
            kWorkbookContentType + "\"/><Override PartName=\"/xl/styles.xml\" ContentType=\"" +
            kStylesContentType + "\"/><Override PartName=\"/docProps/app.xml\" ContentType=\"" +
            kAppPropertiesContentType +
            "\"/><Override PartName=\"/docProps/core.xml\" ContentType=\"" +
            kCorePropertiesContentType + "\"/></Types>");
    // Package relationships point to the workbook and both property parts; the ids are only unique
    // labels.
    parts.setBytes(QStringLiteral("_rels/.rels"),
                   kDeclaration + "<Relationships xmlns=\"" + kPackageRelationshipsNamespace +
                       "\"><Relationship Id=\"rId3\" Type=\"" + kAppPropertiesRelationship +
                       "\" Target=\"docProps/app.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                       kCorePropertiesRelationship +
                       "\" Target=\"docProps/core.xml\"/><Relationship Id=\"rId1\" Type=\"" +
                       kOfficeDocumentRelationship +
                       "\" Target=\"xl/workbook.xml\"/></Relationships>");
    // An empty sheet list gives properties with a count of zero.
    parts.setBytes(QStringLiteral("docProps/app.xml"), appProperties({}));
    parts.setBytes(QStringLiteral("docProps/core.xml"),
                   coreProperties(QDateTime::currentDateTimeUtc()));
    // The workbook starts with an empty sheets element and one book view; the view values and
    // calcId are fixed numbers.
    parts.setBytes(QStringLiteral("xl/workbook.xml"),
                   kDeclaration + "<workbook xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" +
                       kRelationshipsNamespace +
                       "\"><workbookPr/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
                       "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets/>"
                       "<calcPr calcId=\"124519\"/></workbook>");
    // At this stage the workbook's only relationship is to its styles.
    parts.setBytes(QStringLiteral("xl/_rels/workbook.xml.rels"),
                   kDeclaration + "<Relationships xmlns=\"" + kPackageRelationshipsNamespace +
                       "\"><Relationship Id=\"rId1\" Type=\"" + kStylesRelationship +
                       "\" Target=\"styles.xml\"/></Relationships>");
    // The one cell format (index 0) refers to font 0, fill 0 and border 0; the second fill,
    // gray125, sits at index 1.
    parts.setBytes(
        QStringLiteral("xl/styles.xml"),
        kDeclaration + "<styleSheet xmlns=\"" + kMainNamespace +
            "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family "
            "val=\"2\"/></font></fonts><fills count=\"2\"><fill><patternFill "
            "patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
            "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
            "</border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
            "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\"><xf numFmtId=\"0\" "
            "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs><cellStyles "
            "count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>");
}

// The count is written twice: as the number in the Worksheets heading and as the size of the
// titles vector, which has one entry per name.
QByteArray appProperties(const QStringList& sheetNames) {
    QByteArray titles;
    for (const QString& name : sheetNames)
        titles += "<vt:lpstr>" + escaped(name) + "</vt:lpstr>";
    QByteArray count = QByteArray::number(sheetNames.size());
    return kDeclaration +
           "<Properties "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
           "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
           "<Application>Tamblor</Application><DocSecurity>0</DocSecurity><ScaleCrop>false"
           "</ScaleCrop><HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant>"
           "<vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>" +
           count +
           "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"" +
           count + "\" baseType=\"lpstr\">" + titles +
           "</vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false"
           "</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000"
           "</AppVersion></Properties>";
}

// Creation and modification get the same UTC time in ISO form.
QByteArray coreProperties(const QDateTime& created) {
    QByteArray when = created.toUTC().toString(Qt::ISODate).toUtf8();
    return kDeclaration +
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dcterms:created "
           "xsi:type=\"dcterms:W3CDTF\">" +
           when + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + when +
           "</dcterms:modified></cp:coreProperties>";
}

QByteArray worksheet(const SheetModel& sheet, bool selected, const QString& drawingId,
                     const std::vector<std::pair<QByteArray, QString>>& hyperlinks) {
    // The selection element is skipped when the active cell is A1.
    QByteArray active = cellName(sheet.activeCell());
    // The dimension is always written as "A1", whatever cells the sheet holds.
    QByteArray xml = kDeclaration + "<worksheet xmlns=\"" + types::kMainNamespace +
                     "\" xmlns:r=\"" + types::kRelationshipsNamespace +
                     "\"><dimension ref=\"A1\"/><sheetViews><sheetView" +
                     (selected ? " tabSelected=\"1\"" : "") + " workbookViewId=\"0\">";
    if (active != "A1")
        xml += "<selection activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    xml += "</sheetView></sheetViews><sheetFormatPr";
    // The default column width is written only when it differs from the model's default, converted
    // by columnwidth::fromPoints; the default row height is always written, with customHeight
    // marking a height other than the default.
    if (sheet.defaultColumnWidth() != units::kDefaultColumnWidth)
        xml += " defaultColWidth=\"" + number(columnwidth::fromPoints(sheet.defaultColumnWidth())) +
               "\"";
    xml += " defaultRowHeight=\"" + number(sheet.defaultRowHeight()) + "\"";
    if (sheet.defaultRowHeight() != units::kDefaultRowHeight)
        xml += " customHeight=\"1\"";
    xml += "/>";
    if (!sheet.columnWidths().runs().empty()) {
        xml += "<cols>";
        // Runs are zero-based and inclusive, the XML is one-based: a run over columns 0 to 2
        // becomes min="1" max="3". A width of zero marks the columns hidden.
        for (const AxisSizes::Run& run : sheet.columnWidths().runs()) {
            xml += "<col min=\"" + QByteArray::number(run.first + 1) + "\" max=\"" +
                   QByteArray::number(run.last + 1) + "\" width=\"" +
                   number(columnwidth::fromPoints(run.size)) + "\"" +
                   (run.size == 0 ? " hidden=\"1\"" : "") + " customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    xml += "<sheetData>";
    // Rows with a height of their own or with values, in order.
    std::vector<std::pair<int, bool>> rows;
    // Each row inside a height run is listed with true; each row that holds cells is then listed
    // with false.
    for (const AxisSizes::Run& run : sheet.rowHeights().runs()) {
        for (int row = run.first; row <= run.last; ++row)
            rows.emplace_back(row, true);
    }
    for (const CellStore::Row& row : sheet.cells().rows(0, units::kMaxRows))
        rows.emplace_back(row.index, false);
    // Sorted by row index, and for the same row the true entry comes first, so a row that has both
    // a height and cells keeps true: entries (3, true) and (3, false) give one element for row 3
    // with true.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        // Later entries for a row already written are skipped, so each row appears once and in
        // order.
        if (i > 0 && rows[i].first == rows[i - 1].first)
            continue;
        xml += cellxml::rowElement(sheet, rows[i].first, rows[i].second, "");
    }
    xml += "</sheetData>";
    if (!hyperlinks.empty()) {
        xml += "<hyperlinks>";
        // The cell reference is inserted as it is; only the relationship id is escaped.
        for (const auto& [cell, id] : hyperlinks)
            xml += "<hyperlink ref=\"" + cell + "\" r:id=\"" + escaped(id) + "\"/>";
        xml += "</hyperlinks>";
    }
    // Page margins, and after them the drawing reference, follow the hyperlinks in this fixed
    // order.
    xml += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
           "header=\"0.3\" footer=\"0.3\"/>";
    if (!drawingId.isEmpty())
        xml += "<drawing r:id=\"" + drawingId.toUtf8() + "\"/>";
    return xml + "</worksheet>";
}

// Binds the xdr and a prefixes on the root, the same prefixes appendPicture looks up with
// xml::ensurePrefix.
QByteArray emptyDrawing() {
    return kDeclaration + "<xdr:wsDr xmlns:xdr=\"" + types::kDrawingNamespace + "\" xmlns:a=\"" +
           types::kDrawingMainNamespace + "\"/>";
}

} // namespace tamblor::sheets::newparts
