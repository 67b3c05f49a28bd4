#include "package/PackageReader.h"

#include "model/ImageProbe.h"
#include "model/ModelError.h"
#include "model/Units.h"
#include "model/WorkbookModel.h"
#include "package/ColumnWidth.h"
#include "package/OpenedPackage.h"
#include "package/PackageImage.h"
#include "package/PackageTypes.h"
#include "package/PartName.h"
#include "package/Relationships.h"
#include "package/XmlPart.h"

#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace tamblor::sheets {

namespace {

// Parts larger than this are refused rather than parsed into memory.
constexpr qint64 kMaxXmlPart = qint64(512) << 20;
// The head of a media part read to learn its format and size.
constexpr qint64 kMediaHead = qint64(1) << 20;

std::int64_t number(const pugi::xml_node& node) {
    return std::strtoll(node.text().get(), nullptr, 10);
}

// "B3" -> row 2, column 1; nothing for anything else.
std::optional<CellAddress> parseCell(const QString& reference) {
    int i = 0, column = 0, row = 0;
    while (i < reference.size() && reference[i].isLetter() && column <= units::kMaxColumns)
        column = column * 26 + (reference[i++].toUpper().unicode() - 'A' + 1);
    int digits = i;
    while (i < reference.size() && reference[i].isDigit() && row <= units::kMaxRows)
        row = row * 10 + (reference[i++].unicode() - '0');
    if (digits == 0 || i == digits || i != reference.size() || column > units::kMaxColumns ||
        row < 1 || row > units::kMaxRows)
        return std::nullopt;
    return CellAddress{row - 1, column - 1};
}

struct Marker {
    int column = 0, row = 0;
    std::int64_t columnOffset = 0, rowOffset = 0;
};

Marker readMarker(const pugi::xml_node& node) {
    Marker marker;
    marker.column =
        int(std::clamp<std::int64_t>(number(xml::child(node, "col")), 0, units::kMaxColumns - 1));
    marker.row =
        int(std::clamp<std::int64_t>(number(xml::child(node, "row")), 0, units::kMaxRows - 1));
    marker.columnOffset = number(xml::child(node, "colOff"));
    marker.rowOffset = number(xml::child(node, "rowOff"));
    return marker;
}

double markerX(const SheetModel& sheet, const Marker& marker) {
    return sheet.columnLeft(marker.column) + units::emuToPoints(marker.columnOffset);
}

double markerY(const SheetModel& sheet, const Marker& marker) {
    return sheet.rowTop(marker.row) + units::emuToPoints(marker.rowOffset);
}

struct Placement {
    double left = 0, top = 0, width = 0, height = 0;
};

Placement place(const SheetModel& sheet, const pugi::xml_node& anchor) {
    Placement at;
    if (xml::is(anchor, "absoluteAnchor")) {
        pugi::xml_node position = xml::child(anchor, "pos");
        at.left = units::emuToPoints(position.attribute("x").as_llong());
        at.top = units::emuToPoints(position.attribute("y").as_llong());
    } else {
        Marker from = readMarker(xml::child(anchor, "from"));
        at.left = markerX(sheet, from);
        at.top = markerY(sheet, from);
    }
    if (xml::is(anchor, "twoCellAnchor")) {
        Marker to = readMarker(xml::child(anchor, "to"));
        at.width = std::max(0.0, markerX(sheet, to) - at.left);
        at.height = std::max(0.0, markerY(sheet, to) - at.top);
    } else {
        pugi::xml_node extent = xml::child(anchor, "ext");
        at.width = units::emuToPoints(extent.attribute("cx").as_llong());
        at.height = units::emuToPoints(extent.attribute("cy").as_llong());
    }
    return at;
}

// Later <col> elements win where ranges overlap. Each column takes its width once, from the last
// range that holds it, so thousands of full-width ranges cost no more than one.
void readColumns(SheetModel& sheet, const pugi::xml_node& root) {
    struct Range {
        int first, last;
        double points;
    };
    std::vector<Range> ranges;
    for (pugi::xml_node cols : xml::children(root, "cols")) {
        for (pugi::xml_node col : xml::children(cols, "col")) {
            int first = std::clamp(col.attribute("min").as_int(1), 1, units::kMaxColumns);
            int last = std::clamp(col.attribute("max").as_int(first), first, units::kMaxColumns);
            double points = col.attribute("hidden").as_bool()
                                ? 0.0
                                : columnwidth::toPoints(col.attribute("width").as_double());
            ranges.push_back({first - 1, last - 1, points});
        }
    }
    // next[c]: the first column at or after c that no later range has set yet.
    std::vector<int> next(units::kMaxColumns + 1);
    std::iota(next.begin(), next.end(), 0);
    auto unset = [&](int column) {
        int root = column;
        while (next[size_t(root)] != root)
            root = next[size_t(root)];
        while (next[size_t(column)] != root)
            column = std::exchange(next[size_t(column)], root);
        return root;
    };
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        for (int column = unset(range->first); column <= range->last; column = unset(column + 1)) {
            if (range->points != sheet.defaultColumnWidth())
                sheet.setColumnWidth(column, range->points);
            next[size_t(column)] = column + 1;
        }
    }
}

} // namespace

PackageReader::PackageReader(std::shared_ptr<ZipReader> zip) : m_zip(std::move(zip)) {}

QString PackageReader::workbookPart() const {
    if (!m_zip->contains(QStringLiteral("[Content_Types].xml")) ||
        !m_zip->contains(QStringLiteral("_rels/.rels")))
        throw ModelError(QStringLiteral("The file is not a workbook: it is a zip file without the "
                                        "parts of an Office document."));
    Relationships root(m_zip->read(QStringLiteral("_rels/.rels"), kMaxXmlPart),
                       QStringLiteral("_rels/.rels"));
    const Relationships::Entry* document = root.findKind(QStringLiteral("officeDocument"));
    QString part = document ? partname::resolve(QString(), document->target) : QString();
    if (part.isEmpty() || !m_zip->contains(part))
        throw ModelError(QStringLiteral("The file is not a workbook: it names no main document."));
    return part;
}

void PackageReader::checkWorkbookType(const QString& part) const {
    auto types = xml::parse(m_zip->read(QStringLiteral("[Content_Types].xml"), kMaxXmlPart),
                            QStringLiteral("[Content_Types].xml"));
    QString type;
    for (pugi::xml_node node : xml::children(types->document_element(), "Override")) {
        if (xml::value(node.attribute("PartName"))
                .compare(partname::contentTypeName(part), Qt::CaseInsensitive) == 0)
            type = xml::value(node.attribute("ContentType"));
    }
    for (const char* accepted : types::kWorkbookContentTypes) {
        if (type == QLatin1String(accepted))
            return;
    }
    throw ModelError(
        QStringLiteral("The file is not a workbook: its main document is of the type \"%1\".")
            .arg(type.isEmpty() ? QStringLiteral("unknown") : type));
}

void PackageReader::read(WorkbookModel& into) {
    QString part = workbookPart();
    checkWorkbookType(part);
    auto workbook = xml::parse(m_zip->read(part, kMaxXmlPart), part);
    QString relsPart = partname::relationshipsOf(part);
    Relationships rels = m_zip->contains(relsPart)
                             ? Relationships(m_zip->read(relsPart, kMaxXmlPart), relsPart)
                             : Relationships();
    pugi::xml_node root = workbook->document_element();
    for (pugi::xml_node node : xml::children(xml::child(root, "sheets"), "sheet")) {
        SheetOrigin origin;
        origin.relationshipId = xml::value(xml::attribute(node, "id"));
        origin.sheetId = node.attribute("sheetId").as_int();
        const Relationships::Entry* rel = rels.find(origin.relationshipId);
        if (!rel)
            throw ModelError(
                QStringLiteral("The workbook is damaged: the sheet \"%1\" has no part.")
                    .arg(xml::value(node.attribute("name"))));
        origin.partName = partname::resolve(part, rel->target);
        origin.worksheet = Relationships::hasKind(rel->type, QStringLiteral("worksheet"));
        auto sheet = into.appendSheet(xml::value(node.attribute("name")), origin);
        if (origin.worksheet)
            readWorksheet(*sheet, origin.partName);
    }
    if (into.sheetCount() == 0)
        throw ModelError(QStringLiteral("The workbook is damaged: it lists no sheets."));
    int active =
        xml::child(xml::child(root, "bookViews"), "workbookView").attribute("activeTab").as_int(0);
    into.activateSheet(*into.sheet(std::clamp(active, 0, into.sheetCount() - 1) + 1));
    into.setNextSheetNumber(into.sheetCount() + 1);
    into.setPackageOrigin(
        std::make_shared<OpenedPackage>(m_zip, part, into.activeSheet()->origin().relationshipId));
}

void PackageReader::readWorksheet(SheetModel& sheet, const QString& part) {
    auto document = xml::parse(m_zip->read(part, kMaxXmlPart), part);
    pugi::xml_node root = document->document_element();
    pugi::xml_node format = xml::child(root, "sheetFormatPr");
    if (pugi::xml_attribute width = format.attribute("defaultColWidth"))
        sheet.setDefaultColumnWidth(columnwidth::toPoints(width.as_double()));
    else if (pugi::xml_attribute base = format.attribute("baseColWidth"))
        sheet.setDefaultColumnWidth(columnwidth::pointsFromBaseWidth(base.as_double()));
    if (pugi::xml_attribute height = format.attribute("defaultRowHeight"))
        sheet.setDefaultRowHeight(std::clamp(height.as_double(), 0.0, 409.5));
    readColumns(sheet, root);
    int rowNumber = 0;
    for (pugi::xml_node row : xml::children(xml::child(root, "sheetData"), "row")) {
        rowNumber = row.attribute("r").as_int(rowNumber + 1);
        if (rowNumber < 1 || rowNumber > units::kMaxRows)
            throw ModelError(QStringLiteral("The sheet \"%1\" is damaged: it has a row number %2.")
                                 .arg(sheet.name())
                                 .arg(rowNumber));
        if (row.attribute("hidden").as_bool())
            sheet.setRowHeight(rowNumber - 1, 0.0);
        else if (pugi::xml_attribute height = row.attribute("ht"))
            sheet.setRowHeight(rowNumber - 1, std::clamp(height.as_double(), 0.0, 409.5));
    }
    // The sheet's own active cell is its top-left pane's; a frozen or split sheet keeps one more
    // per pane, the cell last used in that pane.
    pugi::xml_node view = xml::child(xml::child(root, "sheetViews"), "sheetView");
    for (pugi::xml_node selection : xml::children(view, "selection")) {
        QString pane = xml::value(selection.attribute("pane"));
        if (!pane.isEmpty() && pane != QLatin1String("topLeft"))
            continue;
        if (auto cell = parseCell(xml::value(selection.attribute("activeCell"))))
            sheet.setActiveCell(*cell);
    }
    if (pugi::xml_node drawing = xml::child(root, "drawing")) {
        QString relsPart = partname::relationshipsOf(part);
        if (!m_zip->contains(relsPart))
            return;
        Relationships rels(m_zip->read(relsPart, kMaxXmlPart), relsPart);
        const Relationships::Entry* rel = rels.find(xml::value(xml::attribute(drawing, "id")));
        if (rel && !rel->external)
            readDrawing(sheet, partname::resolve(part, rel->target));
    }
}

void PackageReader::readDrawing(SheetModel& sheet, const QString& part) {
    if (!m_zip->contains(part))
        return;
    SheetOrigin origin = sheet.origin();
    origin.drawingPart = part;
    sheet.setOrigin(origin);
    auto document = xml::parse(m_zip->read(part, kMaxXmlPart), part);
    pugi::xml_node root = document->document_element();
    root.find_node([&](const pugi::xml_node& node) {
        if (xml::is(node, "cNvPr"))
            sheet.reserveShapeId(node.attribute("id").as_int());
        return false;
    });
    QString relsPart = partname::relationshipsOf(part);
    Relationships rels = m_zip->contains(relsPart)
                             ? Relationships(m_zip->read(relsPart, kMaxXmlPart), relsPart)
                             : Relationships();
    int index = -1;
    for (pugi::xml_node anchor : root.children()) {
        if (anchor.type() != pugi::node_element)
            continue;
        ++index;
        pugi::xml_node picture = xml::child(anchor, "pic");
        if (!picture)
            continue;
        pugi::xml_node properties = xml::descendant(picture, "cNvPr");
        pugi::xml_node blip = xml::descendant(picture, "blip");
        std::shared_ptr<const CapturedImage> image;
        if (const Relationships::Entry* rel =
                rels.find(xml::value(xml::attribute(blip, "embed")))) {
            qint64 media =
                rel->external ? -1 : m_zip->indexOf(partname::resolve(part, rel->target));
            if (media >= 0) {
                try {
                    ImageInfo info =
                        probeImage(m_zip->readHead(media, kMediaHead), ProbeDepth::Header);
                    image = std::make_shared<PackageImage>(m_zip, media,
                                                           m_zip->uncompressedSize(media), info);
                } catch (const ModelError&) {
                    // A format the model does not know: the picture keeps its place without bytes.
                }
            }
        }
        Placement at = place(sheet, anchor);
        PictureOrigin origin{index, QString::fromUtf8(xml::localName(anchor)),
                             xml::value(properties.attribute("name"))};
        sheet.addExistingPicture(std::make_shared<PictureModel>(
            properties.attribute("id").as_int(), xml::value(properties.attribute("descr")), image,
            at.left, at.top, at.width, at.height, origin));
    }
}

} // namespace tamblor::sheets
