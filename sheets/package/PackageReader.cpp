/*
 * Reads an opened spreadsheet package into the workbook model, walking the package the way its
 * relationships chain it together. The root relationships name the main workbook part, whose
 * content type must be one of the accepted workbook types. The workbook's own relationships then
 * lead to the shared strings and to each sheet part, each worksheet's relationships to its
 * drawing, and each drawing's relationships to its picture media. Every XML part is read through
 * the zip with the same size cap. When reading ends, the workbook keeps an OpenedPackage that the
 * writer later uses to copy unchanged parts and to compare what changed.
 */
#include "sheets/package/PackageReader.h"

#include "sheets/model/ImageProbe.h"
#include "sheets/model/ModelError.h"
#include "sheets/model/Units.h"
#include "sheets/model/WorkbookModel.h"
#include "sheets/package/ColumnWidth.h"
#include "sheets/package/OpenedPackage.h"
#include "sheets/package/PackageImage.h"
#include "sheets/package/PackageTypes.h"
#include "sheets/package/PartName.h"
#include "sheets/package/Relationships.h"
#include "sheets/package/SharedStrings.h"
#include "sheets/package/WorksheetReader.h"
#include "sheets/package/XmlPart.h"

#include <cmath>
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

// Parses the element's text as a decimal integer. A missing or empty element gives an empty text,
// so the result is 0.
std::int64_t number(const pugi::xml_node& node) {
    return std::strtoll(node.text().get(), nullptr, 10);
}

// A cell anchor point: a zero-based column and row, plus offsets into that cell in EMU.
struct Marker {
    int column = 0, row = 0;
    std::int64_t columnOffset = 0, rowOffset = 0;
};

// Column and row are clamped into the sheet's range so that columnLeft and rowTop always get a
// valid index; for example, a column of 20000 becomes kMaxColumns - 1. The offsets are kept as
// read.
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

// The marker's x position in points: the column's left edge plus the offset converted from EMU.
double markerX(const SheetModel& sheet, const Marker& marker) {
    return sheet.columnLeft(marker.column) + units::emuToPoints(marker.columnOffset);
}

double markerY(const SheetModel& sheet, const Marker& marker) {
    return sheet.rowTop(marker.row) + units::emuToPoints(marker.rowOffset);
}

// A picture's box on the sheet, in points.
struct Placement {
    double left = 0, top = 0, width = 0, height = 0;
};

// The top left comes from "pos" for an absolute anchor and from the "from" marker otherwise. The
// size comes from the "to" marker for a two-cell anchor and from "ext" otherwise. For example,
// "from" at a column edge of 48pt and "to" at 144pt gives a width of 96pt. A "to" marker that lies
// before "from" gives 0 instead of a negative size.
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

// The turn and flips of a picture's frame, and whether its aspect ratio is locked. The anchor
// already holds the box as shown, so the sides are not swapped here.
PictureFrame readFrame(const pugi::xml_node& picture) {
    PictureFrame frame;
    pugi::xml_node transform = xml::child(xml::child(picture, "spPr"), "xfrm");
    // The rotation is stored in 60000ths of a degree, and fmod keeps its sign, so a negative turn
    // is wrapped into 0..360. For example, rot=-5400000 gives -90, which becomes 270, and 21600000
    // gives 0.
    double rotation = std::fmod(double(transform.attribute("rot").as_llong()) / 60000.0, 360.0);
    frame.rotation = rotation < 0.0 ? rotation + 360.0 : rotation;
    frame.flipHorizontal = transform.attribute("flipH").as_bool();
    frame.flipVertical = transform.attribute("flipV").as_bool();
    frame.lockAspectRatio =
        xml::descendant(picture, "picLocks").attribute("noChangeAspect").as_bool();
    return frame;
}

} // namespace

PackageReader::PackageReader(std::shared_ptr<ZipReader> zip) : m_zip(std::move(zip)) {}

// Both the content types part and the root relationships must exist. The officeDocument target is
// resolved against the package root, which is the empty base, and the part it names must be
// present. If any of these checks fails, NotAWorkbook is thrown.
QString PackageReader::workbookPart() const {
    if (!m_zip->contains(QStringLiteral("[Content_Types].xml")) ||
        !m_zip->contains(QStringLiteral("_rels/.rels")))
        throw ModelError(QStringLiteral("The file is not a workbook: it is a zip file without the "
                                        "parts of an Office document."),
                         ErrorKind::NotAWorkbook);
    Relationships root(m_zip->read(QStringLiteral("_rels/.rels"), kMaxXmlPart),
                       QStringLiteral("_rels/.rels"));
    const Relationships::Entry* document = root.findKind(QStringLiteral("officeDocument"));
    QString part = document ? partname::resolve(QString(), document->target) : QString();
    if (part.isEmpty() || !m_zip->contains(part))
        throw ModelError(QStringLiteral("The file is not a workbook: it names no main document."),
                         ErrorKind::NotAWorkbook);
    return part;
}

// Only Override entries are consulted, compared case-insensitively, and the last matching entry
// wins. A main part typed only through a Default extension entry therefore reports the type
// "unknown".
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
            .arg(type.isEmpty() ? QStringLiteral("unknown") : type),
        ErrorKind::NotAWorkbook);
}

// Shared strings are read before any sheet because cells refer to them by number. When the
// workbook has no relationships part, the relationships are empty, so the first listed sheet
// throws.
void PackageReader::read(WorkbookModel& into) {
    QString part = workbookPart();
    checkWorkbookType(part);
    auto workbook = xml::parse(m_zip->read(part, kMaxXmlPart), part);
    QString relsPart = partname::relationshipsOf(part);
    Relationships rels = m_zip->contains(relsPart)
                             ? Relationships(m_zip->read(relsPart, kMaxXmlPart), relsPart)
                             : Relationships();
    pugi::xml_node root = workbook->document_element();
    readSharedStrings(into, part, rels);
    for (pugi::xml_node node : xml::children(xml::child(root, "sheets"), "sheet")) {
        SheetOrigin origin;
        origin.relationshipId = xml::value(xml::attribute(node, "id"));
        origin.sheetId = node.attribute("sheetId").as_int();
        const Relationships::Entry* rel = rels.find(origin.relationshipId);
        if (!rel)
            throw ModelError(
                QStringLiteral("The workbook is damaged: the sheet \"%1\" has no part.")
                    .arg(xml::value(node.attribute("name"))),
                ErrorKind::NotAWorkbook);
        origin.partName = partname::resolve(part, rel->target);
        // Only worksheet relationships have their cells and drawing read; other sheet kinds are
        // added with their name and origin alone.
        origin.worksheet = Relationships::hasKind(rel->type, QStringLiteral("worksheet"));
        auto sheet = into.appendSheet(xml::value(node.attribute("name")), origin);
        if (origin.worksheet)
            readWorksheet(*sheet, origin.partName);
    }
    if (into.sheetCount() == 0)
        throw ModelError(QStringLiteral("The workbook is damaged: it lists no sheets."),
                         ErrorKind::NotAWorkbook);
    // activeTab is zero-based and is clamped to the listed sheets, while sheet() takes a number
    // one higher. For example, activeTab 7 with 3 sheets gives sheet(3).
    int active =
        xml::child(xml::child(root, "bookViews"), "workbookView").attribute("activeTab").as_int(0);
    into.activateSheet(*into.sheet(std::clamp(active, 0, into.sheetCount() - 1) + 1));
    into.setNextSheetNumber(into.sheetCount() + 1);
    // The active sheet's relationship id is kept so that the writer can tell whether the selected
    // tab changed.
    into.setPackageOrigin(
        std::make_shared<OpenedPackage>(m_zip, part, into.activeSheet()->origin().relationshipId));
}

// Cells refer to shared strings by number, so the workbook's string table starts with them.
void PackageReader::readSharedStrings(WorkbookModel& into, const QString& workbookPart,
                                      const Relationships& rels) {
    // A missing or external string table leaves the model's string table untouched.
    const Relationships::Entry* rel = rels.findKind(QStringLiteral("sharedStrings"));
    if (!rel || rel->external)
        return;
    const QString part = partname::resolve(workbookPart, rel->target);
    if (m_zip->contains(part))
        sheets::readSharedStrings(m_zip->read(part, kMaxXmlPart), part, *into.strings());
}

void PackageReader::readWorksheet(SheetModel& sheet, const QString& part) {
    // The worksheet reader returns the relationship id of the sheet's drawing, or an empty id when
    // the sheet has none.
    const QString drawingId = WorksheetReader(m_zip->read(part, kMaxXmlPart), part).readInto(sheet);
    if (drawingId.isEmpty())
        return;
    QString relsPart = partname::relationshipsOf(part);
    if (!m_zip->contains(relsPart))
        return;
    Relationships rels(m_zip->read(relsPart, kMaxXmlPart), relsPart);
    const Relationships::Entry* rel = rels.find(drawingId);
    if (rel && !rel->external)
        readDrawing(sheet, partname::resolve(part, rel->target));
}

void PackageReader::readDrawing(SheetModel& sheet, const QString& part) {
    // A drawing named by the relationships but absent from the zip leaves the sheet without a
    // drawing part, so the writer will create a new one if pictures are added.
    if (!m_zip->contains(part))
        return;
    SheetOrigin origin = sheet.origin();
    origin.drawingPart = part;
    sheet.setOrigin(origin);
    auto document = xml::parse(m_zip->read(part, kMaxXmlPart), part);
    pugi::xml_node root = document->document_element();
    // Every cNvPr id anywhere in the tree is reserved, not only the ids of pictures, so ids given
    // to new shapes avoid them. The callback returns false so that find_node visits every node.
    root.find_node([&](const pugi::xml_node& node) {
        if (xml::is(node, "cNvPr"))
            sheet.reserveShapeId(node.attribute("id").as_int());
        return false;
    });
    QString relsPart = partname::relationshipsOf(part);
    Relationships rels = m_zip->contains(relsPart)
                             ? Relationships(m_zip->read(relsPart, kMaxXmlPart), relsPart)
                             : Relationships();
    // The index counts every element child of the root, pictures or not, so it matches the
    // position writeDrawing uses when it collects the same children.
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
                    // Only the head of the media is read to learn the format; PackageImage refers
                    // to the zip entry by index together with its full size.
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
        // The origin keeps the anchor's position, its element name, the picture's name and editAs,
        // so the saved drawing can find and update this anchor.
        PictureOrigin origin{index, QString::fromUtf8(xml::localName(anchor)),
                             xml::value(properties.attribute("name")),
                             xml::value(anchor.attribute("editAs"))};
        sheet.addExistingPicture(std::make_shared<PictureModel>(
            properties.attribute("id").as_int(), xml::value(properties.attribute("descr")), image,
            at.left, at.top, at.width, at.height, origin, readFrame(picture)));
    }
}

} // namespace tamblor::sheets
