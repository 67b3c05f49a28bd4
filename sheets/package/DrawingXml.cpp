/*
 * Builds and updates the drawing XML that places pictures on a sheet. appendPicture writes a
 * complete twoCellAnchor for a new picture, and movePicture rewrites the position fields of an
 * anchor that already exists. Both turn the picture's point-based box into cell markers through
 * SheetModel::columnAt and rowAt. Both finish through setTransform, which writes the frame's
 * offset, extent, turn and flips. Element names go through a Builder, so they carry whatever
 * prefixes the root already binds to the two drawing namespaces.
 */
#include "sheets/package/DrawingXml.h"

#include "sheets/model/PictureModel.h"
#include "sheets/model/SheetModel.h"
#include "sheets/model/Units.h"
#include "sheets/package/PackageTypes.h"
#include "sheets/package/XmlPart.h"

#include <cmath>
#include <utility>

namespace tamblor::sheets::drawingxml {

namespace {

// Makes child elements named with the prefixes found on the drawing root, so new elements match
// the root's own declarations.
class Builder {
public:
    Builder(QByteArray drawing, QByteArray main) : m_xdr(drawing), m_a(main) {}
    pugi::xml_node xdr(pugi::xml_node parent, const char* local) const {
        return parent.append_child(name(m_xdr, local).constData());
    }
    pugi::xml_node a(pugi::xml_node parent, const char* local) const {
        return parent.append_child(name(m_a, local).constData());
    }

private:
    // An empty prefix gives the bare local name; "a" gives "a:blip" for "blip".
    static QByteArray name(const QByteArray& prefix, const char* local) {
        return prefix.isEmpty() ? QByteArray(local) : prefix + ':' + local;
    }
    QByteArray m_xdr, m_a;
};

void setNumber(pugi::xml_node node, std::int64_t value) {
    node.text().set(static_cast<long long>(value));
}

// Appends the four marker children in the order col, colOff, row, rowOff; the offsets are
// converted from points by units::pointsToEmu.
void writeMarker(const Builder& make, pugi::xml_node marker, SheetModel::GridPosition column,
                 SheetModel::GridPosition row) {
    setNumber(make.xdr(marker, "col"), column.index);
    setNumber(make.xdr(marker, "colOff"), units::pointsToEmu(column.offset));
    setNumber(make.xdr(marker, "row"), row.index);
    setNumber(make.xdr(marker, "rowOff"), units::pointsToEmu(row.offset));
}

// The same fields as writeMarker, but written into children that already exist, found by local
// name whatever their prefix.
void updateMarker(pugi::xml_node marker, SheetModel::GridPosition column,
                  SheetModel::GridPosition row) {
    setNumber(xml::child(marker, "col"), column.index);
    setNumber(xml::child(marker, "colOff"), units::pointsToEmu(column.offset));
    setNumber(xml::child(marker, "row"), row.index);
    setNumber(xml::child(marker, "rowOff"), units::pointsToEmu(row.offset));
}

// Writes both coordinates, adding each attribute only when it is absent, so an existing anchor
// keeps its attribute order.
void setPoint(pugi::xml_node node, const char* x, const char* y, double px, double py) {
    auto set = [&](const char* name, double points) {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute)
            attribute = node.append_attribute(name);
        attribute.set_value(static_cast<long long>(units::pointsToEmu(points)));
    };
    set(x, px);
    set(y, py);
}

// The anchor's editAs: how the picture follows its cells.
const char* editAs(PicturePlacement placement) {
    // Move, and any value not listed here, falls through to "oneCell".
    switch (placement) {
    case PicturePlacement::MoveAndSize:
        return "twoCell";
    case PicturePlacement::FreeFloating:
        return "absolute";
    case PicturePlacement::Move:
        break;
    }
    return "oneCell";
}

// Turning a flag off removes the attribute instead of writing "0".
void setFlag(pugi::xml_node node, const char* name, bool on) {
    if (!on) {
        node.remove_attribute(name);
        return;
    }
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value("1");
}

// The frame as a drawing holds it: its unturned size in the extent, its offset placed so that
// the frame, turned about its centre, covers the picture's box on the sheet; then the turn in
// 60,000ths of a degree and the flips.
void setTransform(pugi::xml_node transform, const PictureModel& picture) {
    // For a frame that swaps sides, a 100 by 40 box gives cx = 40 and cy = 100; the offset then
    // moves by (100 - 40) / 2 = 30 right and (40 - 100) / 2 = -30 down, so the turned frame's
    // centre stays at the box's centre.
    const PictureFrame& frame = picture.frame();
    double cx = picture.width();
    double cy = picture.height();
    if (frame.swapsSides())
        std::swap(cx, cy);
    // The offset and extent are written only when the transform already has "off" and "ext"
    // children; appendPicture creates both before calling.
    if (pugi::xml_node offset = xml::child(transform, "off"))
        setPoint(offset, "x", "y", picture.left() + (picture.width() - cx) / 2.0,
                 picture.top() + (picture.height() - cy) / 2.0);
    if (pugi::xml_node extent = xml::child(transform, "ext"))
        setPoint(extent, "cx", "cy", cx, cy);
    // A turn of 90 degrees is 5,400,000; a turn that rounds to zero drops the attribute.
    const auto rotation = static_cast<long long>(std::llround(frame.rotation * 60000.0));
    if (rotation != 0) {
        pugi::xml_attribute attribute = transform.attribute("rot");
        if (!attribute)
            attribute = transform.append_attribute("rot");
        attribute.set_value(rotation);
    } else {
        transform.remove_attribute("rot");
    }
    setFlag(transform, "flipH", frame.flipHorizontal);
    setFlag(transform, "flipV", frame.flipVertical);
}

} // namespace

void appendPicture(pugi::xml_node root, const SheetModel& sheet, const PictureModel& picture,
                   const QString& embedId, const QString& svgEmbedId) {
    // The prefixes are looked up on the root once per picture, before any children are made with
    // them.
    Builder make(xml::ensurePrefix(root, types::kDrawingNamespace, "xdr"),
                 xml::ensurePrefix(root, types::kDrawingMainNamespace, "a"));
    // Children are appended as from, to, pic, then clientData; the markers come from the box's
    // top-left corner and its bottom-right corner (left + width, top + height).
    pugi::xml_node anchor = make.xdr(root, "twoCellAnchor");
    anchor.append_attribute("editAs").set_value(editAs(picture.placement()));
    writeMarker(make, make.xdr(anchor, "from"), sheet.columnAt(picture.left()),
                sheet.rowAt(picture.top()));
    writeMarker(make, make.xdr(anchor, "to"), sheet.columnAt(picture.left() + picture.width()),
                sheet.rowAt(picture.top() + picture.height()));
    pugi::xml_node pic = make.xdr(anchor, "pic");
    pugi::xml_node nonVisual = make.xdr(pic, "nvPicPr");
    pugi::xml_node properties = make.xdr(nonVisual, "cNvPr");
    properties.append_attribute("id").set_value(picture.shapeId());
    properties.append_attribute("name").set_value(picture.name().toUtf8().constData());
    properties.append_attribute("descr").set_value(picture.description().toUtf8().constData());
    pugi::xml_node locks = make.a(make.xdr(nonVisual, "cNvPicPr"), "picLocks");
    if (picture.frame().lockAspectRatio)
        locks.append_attribute("noChangeAspect").set_value("1");
    pugi::xml_node fill = make.xdr(pic, "blipFill");
    pugi::xml_node blip = make.a(fill, "blip");
    // The relationships prefix is declared on the blip itself, so the root needs no declaration
    // for it.
    blip.append_attribute("xmlns:r").set_value(types::kRelationshipsNamespace);
    blip.append_attribute("r:embed").set_value(embedId.toUtf8().constData());
    // The SVG extension is written only when a second relationship is given; the blip's r:embed
    // always points to the media part.
    if (!svgEmbedId.isEmpty()) {
        pugi::xml_node extension = make.a(make.a(blip, "extLst"), "ext");
        extension.append_attribute("uri").set_value(types::kSvgBlipExtension);
        pugi::xml_node svg = extension.append_child("asvg:svgBlip");
        svg.append_attribute("xmlns:asvg").set_value(types::kSvgNamespace);
        svg.append_attribute("r:embed").set_value(svgEmbedId.toUtf8().constData());
    }
    make.a(make.a(fill, "stretch"), "fillRect");
    pugi::xml_node shape = make.xdr(pic, "spPr");
    pugi::xml_node transform = make.a(shape, "xfrm");
    // Empty placeholders that setTransform fills; without them no offset or extent would be
    // written.
    make.a(transform, "off");
    make.a(transform, "ext");
    setTransform(transform, picture);
    pugi::xml_node geometry = make.a(shape, "prstGeom");
    geometry.append_attribute("prst").set_value("rect");
    make.a(geometry, "avLst");
    make.xdr(anchor, "clientData");
}

// An absoluteAnchor keeps its position in "pos"; every other kind has a "from" marker.
void movePicture(pugi::xml_node anchor, const SheetModel& sheet, const PictureModel& picture) {
    if (xml::is(anchor, "absoluteAnchor")) {
        setPoint(xml::child(anchor, "pos"), "x", "y", picture.left(), picture.top());
    } else {
        updateMarker(xml::child(anchor, "from"), sheet.columnAt(picture.left()),
                     sheet.rowAt(picture.top()));
    }
    // Only a two-cell anchor has editAs and a "to" marker; an existing editAs is overwritten, a
    // missing one is added.
    if (xml::is(anchor, "twoCellAnchor")) {
        pugi::xml_attribute edit = anchor.attribute("editAs");
        (edit ? edit : anchor.append_attribute("editAs")).set_value(editAs(picture.placement()));
        updateMarker(xml::child(anchor, "to"), sheet.columnAt(picture.left() + picture.width()),
                     sheet.rowAt(picture.top() + picture.height()));
    }
    // A one-cell or absolute anchor carries the size in its own "ext"; it gets the unturned box
    // size.
    if (pugi::xml_node extent = xml::child(anchor, "ext"))
        setPoint(extent, "cx", "cy", picture.width(), picture.height());
    // The transform is reached through pic, spPr and xfrm; setTransform runs only when that lookup
    // yields a node.
    pugi::xml_node transform = xml::child(xml::child(xml::child(anchor, "pic"), "spPr"), "xfrm");
    if (transform)
        setTransform(transform, picture);
}

} // namespace tamblor::sheets::drawingxml
