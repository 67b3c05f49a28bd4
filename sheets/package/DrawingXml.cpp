#include "sheets/package/DrawingXml.h"

#include "sheets/model/PictureModel.h"
#include "sheets/model/SheetModel.h"
#include "sheets/model/Units.h"
#include "sheets/package/PackageTypes.h"
#include "sheets/package/XmlPart.h"

namespace tamblor::sheets::drawingxml {

namespace {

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
    static QByteArray name(const QByteArray& prefix, const char* local) {
        return prefix.isEmpty() ? QByteArray(local) : prefix + ':' + local;
    }
    QByteArray m_xdr, m_a;
};

void setNumber(pugi::xml_node node, std::int64_t value) {
    node.text().set(static_cast<long long>(value));
}

void writeMarker(const Builder& make, pugi::xml_node marker, SheetModel::GridPosition column,
                 SheetModel::GridPosition row) {
    setNumber(make.xdr(marker, "col"), column.index);
    setNumber(make.xdr(marker, "colOff"), units::pointsToEmu(column.offset));
    setNumber(make.xdr(marker, "row"), row.index);
    setNumber(make.xdr(marker, "rowOff"), units::pointsToEmu(row.offset));
}

void updateMarker(pugi::xml_node marker, SheetModel::GridPosition column,
                  SheetModel::GridPosition row) {
    setNumber(xml::child(marker, "col"), column.index);
    setNumber(xml::child(marker, "colOff"), units::pointsToEmu(column.offset));
    setNumber(xml::child(marker, "row"), row.index);
    setNumber(xml::child(marker, "rowOff"), units::pointsToEmu(row.offset));
}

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

} // namespace

void appendPicture(pugi::xml_node root, const SheetModel& sheet, const PictureModel& picture,
                   const QString& embedId) {
    Builder make(xml::ensurePrefix(root, types::kDrawingNamespace, "xdr"),
                 xml::ensurePrefix(root, types::kDrawingMainNamespace, "a"));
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
    make.a(make.xdr(nonVisual, "cNvPicPr"), "picLocks")
        .append_attribute("noChangeAspect")
        .set_value("1");
    pugi::xml_node fill = make.xdr(pic, "blipFill");
    pugi::xml_node blip = make.a(fill, "blip");
    blip.append_attribute("xmlns:r").set_value(types::kRelationshipsNamespace);
    blip.append_attribute("r:embed").set_value(embedId.toUtf8().constData());
    make.a(make.a(fill, "stretch"), "fillRect");
    pugi::xml_node shape = make.xdr(pic, "spPr");
    pugi::xml_node transform = make.a(shape, "xfrm");
    setPoint(make.a(transform, "off"), "x", "y", picture.left(), picture.top());
    setPoint(make.a(transform, "ext"), "cx", "cy", picture.width(), picture.height());
    pugi::xml_node geometry = make.a(shape, "prstGeom");
    geometry.append_attribute("prst").set_value("rect");
    make.a(geometry, "avLst");
    make.xdr(anchor, "clientData");
}

void movePicture(pugi::xml_node anchor, const SheetModel& sheet, const PictureModel& picture) {
    if (xml::is(anchor, "absoluteAnchor")) {
        setPoint(xml::child(anchor, "pos"), "x", "y", picture.left(), picture.top());
    } else {
        updateMarker(xml::child(anchor, "from"), sheet.columnAt(picture.left()),
                     sheet.rowAt(picture.top()));
    }
    if (xml::is(anchor, "twoCellAnchor")) {
        pugi::xml_attribute edit = anchor.attribute("editAs");
        (edit ? edit : anchor.append_attribute("editAs")).set_value(editAs(picture.placement()));
        updateMarker(xml::child(anchor, "to"), sheet.columnAt(picture.left() + picture.width()),
                     sheet.rowAt(picture.top() + picture.height()));
    }
    pugi::xml_node transform = xml::child(xml::child(xml::child(anchor, "pic"), "spPr"), "xfrm");
    if (pugi::xml_node offset = xml::child(transform, "off"))
        setPoint(offset, "x", "y", picture.left(), picture.top());
}

} // namespace tamblor::sheets::drawingxml
