/*
 * Saves a workbook model as a zip package. It starts from the parts of the opened package, or from
 * a fresh skeleton for a new workbook, and then changes only what the model changed. prepare
 * parses the content types, the workbook part and the workbook relationships once, then updates
 * the sheet list and active tab, writes each sheet and its drawing and media, and serializes each
 * of the three shared trees only when its dirty flag was set. Parts left untouched are copied as
 * they are when the zip is written to a temporary file that is committed only after writing
 * succeeds.
 */
#include "sheets/package/PackageWriter.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/WorkbookModel.h"
#include "sheets/package/AtomicFile.h"
#include "sheets/package/CellXml.h"
#include "sheets/package/DrawingXml.h"
#include "sheets/package/NewParts.h"
#include "sheets/package/OpenedPackage.h"
#include "sheets/package/PackageImage.h"
#include "sheets/package/PackageTypes.h"
#include "sheets/package/PartName.h"
#include "sheets/package/SheetEditsXml.h"
#include "sheets/package/SheetPartEdit.h"
#include "sheets/package/XmlPart.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace tamblor::sheets {

namespace {

// The same size cap that the reader uses for XML parts.
constexpr qint64 kMaxXmlPart = qint64(512) << 20;
const QString kTypesPart = QStringLiteral("[Content_Types].xml");

// New elements take the namespace prefix of `like`. For example, a root written as "x:workbook"
// gets "x:sheets", so added elements stay in the workbook's namespace.
QByteArray prefixed(const pugi::xml_node& like, const char* local) {
    QByteArray prefix = xml::prefixOf(like);
    return prefix.isEmpty() ? QByteArray(local) : prefix + ':' + local;
}

// Null for a workbook that was not opened from a package.
std::shared_ptr<const OpenedPackage> openedPackage(const WorkbookModel& workbook) {
    return std::dynamic_pointer_cast<const OpenedPackage>(workbook.packageOrigin());
}

// The part's folder with its trailing "/": the prefix of the names of parts beside it.
QString folderPrefixOf(const QString& part) {
    // For example, "xl/workbook.xml" gives "xl/", and a name without a slash gives an empty
    // prefix.
    int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// The relationships of the part, as its ".rels" part holds them, or none when it has no such part.
Relationships relationshipsOf(const PackageParts& parts, const QString& part) {
    QString relsPart = partname::relationshipsOf(part);
    return parts.contains(relsPart) ? Relationships(parts.read(relsPart, kMaxXmlPart), relsPart)
                                    : Relationships();
}

} // namespace

// The parts start from every entry of the opened zip. A new workbook has no source, starts from no
// parts and gets the skeleton parts, and its active sheet id stays empty, so every sheet counts as
// not having been active.
PackageWriter::PackageWriter(const WorkbookModel& workbook)
    : m_workbook(workbook),
      m_source(openedPackage(workbook) ? openedPackage(workbook)->zip() : nullptr),
      m_parts(m_source) {
    if (auto opened = openedPackage(workbook)) {
        m_workbookPart = opened->workbookPart();
        m_activeSheetId = opened->activeSheetId();
    } else {
        m_workbookPart = QStringLiteral("xl/workbook.xml");
        newparts::addWorkbookSkeleton(m_parts);
    }
}

PackageWriter::~PackageWriter() = default;

QString PackageWriter::folder() const {
    return folderPrefixOf(m_workbookPart);
}

// All parts are built in memory before the target file is opened. If writeZip throws, commit is
// never reached.
void PackageWriter::save(const QString& path) {
    prepare();
    AtomicFile file(path);
    m_parts.writeZip(file.descriptor(), path);
    file.commit();
}

// updateSheetList must run before writeSheet, because it records the part and relationship id of
// each new sheet in m_sheetParts. The three shared trees are serialized last so that they hold
// every change made while sheets, drawings and media were written.
void PackageWriter::prepare() {
    m_types = xml::parse(m_parts.read(kTypesPart, kMaxXmlPart), kTypesPart);
    m_book = xml::parse(m_parts.read(m_workbookPart, kMaxXmlPart), m_workbookPart);
    QString relsPart = partname::relationshipsOf(m_workbookPart);
    // The workbook relationships are kept as a member so that adding and removing sheets can
    // change them before they are written back at the end.
    m_bookRels = std::make_unique<Relationships>(relationshipsOf(m_parts, m_workbookPart));
    updateSheetList();
    updateActiveTab();
    for (const auto& sheet : m_workbook.sheets())
        writeSheet(*sheet);
    if (!m_source) {
        QStringList names;
        for (const auto& sheet : m_workbook.sheets())
            names.append(sheet->name());
        m_parts.setBytes(QStringLiteral("docProps/app.xml"), newparts::appProperties(names));
    }
    if (m_typesChanged)
        m_parts.setBytes(kTypesPart, xml::serialize(*m_types));
    if (m_bookChanged)
        m_parts.setBytes(m_workbookPart, xml::serialize(*m_book));
    if (m_bookRelsChanged)
        m_parts.setBytes(relsPart, m_bookRels->serialize());
}

// Model sheets are matched to existing sheet elements by relationship id. A model sheet without a
// match gets a new element, with a sheetId above every id already listed so that none is reused.
// Elements left unmatched belong to deleted sheets and are removed together with their parts.
void PackageWriter::updateSheetList() {
    pugi::xml_node root = m_book->document_element();
    pugi::xml_node list = xml::child(root, "sheets");
    if (!list)
        list = root.append_child(prefixed(root, "sheets").constData());
    std::vector<QString> before;
    std::map<QString, pugi::xml_node> byId;
    int maxSheetId = 0;
    for (pugi::xml_node node : xml::children(list, "sheet")) {
        QString id = xml::value(xml::attribute(node, "id"));
        before.push_back(id);
        byId[id] = node;
        maxSheetId = std::max(maxSheetId, node.attribute("sheetId").as_int());
    }
    std::vector<QString> after;
    std::vector<pugi::xml_node> order;
    for (const auto& sheet : m_workbook.sheets()) {
        auto found = byId.find(sheet->origin().relationshipId);
        pugi::xml_node node;
        if (sheet->origin().relationshipId.isEmpty() || found == byId.end()) {
            node = appendSheetElement(list, *sheet, ++maxSheetId);
        } else {
            node = found->second;
            // For an opened sheet, the part name and relationship id are recorded here; new sheets
            // record theirs in appendSheetElement.
            m_sheetParts[sheet.get()] = {sheet->origin().partName, found->first};
            byId.erase(found);
        }
        if (xml::value(node.attribute("name")) != sheet->name()) {
            node.attribute("name").set_value(sheet->name().toUtf8().constData());
            m_bookChanged = true;
        }
        // after lists relationship ids in model order and is compared with before below.
        after.push_back(m_sheetParts[sheet.get()].second);
        order.push_back(node);
    }
    for (const auto& [id, node] : byId) {
        list.remove_child(node);
        removeSheetParts(id);
    }
    // The lists differ when sheets were added, deleted or reordered. Each kept node is moved to
    // the end in model order, so the list ends in that order; for example, before [rId1, rId2] and
    // after [rId2, rId1] moves rId2 to the end and then rId1.
    if (before != after) {
        for (pugi::xml_node node : order)
            list.append_move(node);
        updateDefinedNames(before, after);
        m_bookChanged = true;
    }
}

// A new sheet: its part, its relationship from the workbook, its content type and its element.
pugi::xml_node PackageWriter::appendSheetElement(pugi::xml_node list, const SheetModel& sheet,
                                                 int sheetId) {
    // For example, "xl/worksheets/sheet3.xml" when sheet1 and sheet2 are taken.
    QString part =
        m_parts.unusedName(folder() + QStringLiteral("worksheets/sheet"), QStringLiteral("xml"));
    QString id = m_bookRels->add(types::kWorksheetRelationship,
                                 partname::relativeTarget(m_workbookPart, part));
    m_bookRelsChanged = true;
    addOverride(part, types::kWorksheetContentType);
    pugi::xml_node root = m_book->document_element();
    // The relationships namespace gets a prefix on the root, "r" or the prefix already bound to
    // it, which the id attribute below uses.
    QByteArray r = xml::ensurePrefix(root, types::kRelationshipsNamespace, "r");
    pugi::xml_node node = list.append_child(prefixed(root, "sheet").constData());
    // The name is left empty here; updateSheetList sets it right after the call because it differs
    // from the sheet's name.
    node.append_attribute("name");
    node.append_attribute("sheetId").set_value(sheetId);
    node.append_attribute((r + ":id").constData()).set_value(id.toUtf8().constData());
    m_sheetParts[&sheet] = {part, id};
    m_bookChanged = true;
    return node;
}

// The sheet's drawings, together with their relationships and overrides, are removed first, then
// the sheet's own relationships, part and override, and finally the workbook's relationship to it.
// An id with no relationship changes nothing.
void PackageWriter::removeSheetParts(const QString& relationshipId) {
    const Relationships::Entry* rel = m_bookRels->find(relationshipId);
    if (!rel)
        return;
    QString part = partname::resolve(m_workbookPart, rel->target);
    for (const auto& entry : relationshipsOf(m_parts, part).entries()) {
        if (entry.external || !Relationships::hasKind(entry.type, QStringLiteral("drawing")))
            continue;
        QString drawing = partname::resolve(part, entry.target);
        m_parts.remove(drawing);
        m_parts.remove(partname::relationshipsOf(drawing));
        removeOverride(drawing);
    }
    m_parts.remove(partname::relationshipsOf(part));
    m_parts.remove(part);
    removeOverride(part);
    m_bookRels->remove(relationshipId);
    m_bookRelsChanged = true;
}

// Names that belong to one sheet carry its position; positions move when sheets are added,
// deleted or reordered.
void PackageWriter::updateDefinedNames(const std::vector<QString>& before,
                                       const std::vector<QString>& after) {
    // localSheetId is a position in before. It is mapped to the same sheet's position in after, or
    // the name is dropped when that sheet is gone. For example, before [A, B, C] and after [C, A]
    // drop a name on B and move one on C from 2 to 0. Values out of range are left as they are.
    pugi::xml_node names = xml::child(m_book->document_element(), "definedNames");
    for (pugi::xml_node name : xml::children(names, "definedName")) {
        pugi::xml_attribute local = name.attribute("localSheetId");
        if (!local)
            continue;
        int old = local.as_int(-1);
        if (old < 0 || old >= int(before.size()))
            continue;
        auto found = std::find(after.begin(), after.end(), before[size_t(old)]);
        if (found == after.end())
            names.remove_child(name);
        else
            local.set_value(int(found - after.begin()));
    }
}

void PackageWriter::updateActiveTab() {
    pugi::xml_node root = m_book->document_element();
    pugi::xml_node views = xml::child(root, "bookViews");
    pugi::xml_node view = xml::child(views, "workbookView");
    // activeTab is zero-based. A missing view with the first sheet active needs no element, since
    // 0 is the default.
    int active = m_workbook.sheetNumber(*m_workbook.activeSheet()) - 1;
    if (!view) {
        if (active == 0)
            return;
        if (!views)
            views = root.insert_child_before(prefixed(root, "bookViews").constData(),
                                             xml::child(root, "sheets"));
        view = views.append_child(prefixed(root, "workbookView").constData());
    }
    if (view.attribute("activeTab").as_int(0) != active) {
        pugi::xml_attribute tab = view.attribute("activeTab");
        (tab ? tab : view.append_attribute("activeTab")).set_value(active);
        m_bookChanged = true;
    }
    // firstSheet is lowered when it lies after the active tab, so the active tab never comes
    // before the first tab shown.
    if (pugi::xml_attribute first = view.attribute("firstSheet");
        first && first.as_int() > active) {
        first.set_value(active);
        m_bookChanged = true;
    }
}

void PackageWriter::writeSheet(const SheetModel& sheet) {
    // A sheet without a part, or whose part is no longer among the parts, is written from scratch.
    if (sheet.origin().partName.isEmpty() || !m_parts.contains(sheet.origin().partName))
        writeNewSheet(sheet);
    else
        writeOpenedSheet(sheet);
}

void PackageWriter::writeNewSheet(const SheetModel& sheet) {
    // The part was chosen in appendSheetElement. The relationships part is written only when the
    // sheet has a drawing or hyperlinks.
    const QString& part = m_sheetParts[&sheet].first;
    bool active = m_workbook.activeSheet().get() == &sheet;
    QString drawingId;
    Relationships rels;
    if (sheet.pictureCount() > 0) {
        QString drawing = createDrawing();
        drawingId = rels.add(types::kDrawingRelationship, partname::relativeTarget(part, drawing));
        writeDrawing(sheet, drawing);
    }
    const auto links = addHyperlinkRelationships(sheet, rels);
    if (!rels.entries().empty())
        m_parts.setBytes(partname::relationshipsOf(part), rels.serialize());
    m_parts.setBytes(part, newparts::worksheet(sheet, active, drawingId, links));
}

void PackageWriter::writeOpenedSheet(const SheetModel& sheet) {
    const QString& part = sheet.origin().partName;
    // Pictures changed when one of them is new, which shows as a negative anchor index, or when
    // one was moved.
    bool changedPictures =
        std::any_of(sheet.pictures().begin(), sheet.pictures().end(), [](const auto& picture) {
            return picture->origin().anchorIndex < 0 || picture->isMoved();
        });
    bool active = m_workbook.activeSheet().get() == &sheet;
    bool wasActive = sheet.origin().relationshipId == m_activeSheetId;
    bool needsDrawing = changedPictures && sheet.origin().drawingPart.isEmpty();
    // The sheet part is rewritten only for cell edits, a change of the selected tab, or a drawing
    // it still lacks; otherwise its bytes are copied as they are.
    if (needsDrawing || active != wasActive || !sheet.edits().empty()) {
        // Edited on its bytes: a sheet of a million rows never becomes a tree.
        QByteArray bytes = m_parts.read(part, kMaxXmlPart);
        if (!sheet.edits().empty()) {
            const QString relsPart = partname::relationshipsOf(part);
            Relationships rels = m_parts.contains(relsPart)
                                     ? Relationships(m_parts.read(relsPart, kMaxXmlPart), relsPart)
                                     : Relationships();
            std::vector<sheetedits::LinkElement> links;
            for (const auto& [cell, id] : addHyperlinkRelationships(sheet, rels))
                links.push_back({cell, id});
            // The relationships are saved before addDrawingRelationship reads them again, so the
            // hyperlink and drawing relationships both survive.
            if (!links.empty())
                m_parts.setBytes(relsPart, rels.serialize());
            bytes = sheetedits::apply(bytes, sheet, links, part);
        }
        if (active != wasActive)
            bytes = sheetpart::setTabSelected(bytes, active, part);
        if (needsDrawing) {
            QString drawing = createDrawing();
            bytes = sheetpart::addDrawing(bytes, addDrawingRelationship(part, drawing), part);
            writeDrawing(sheet, drawing);
        }
        m_parts.setBytes(part, bytes);
    }
    // An existing drawing is rewritten here; a drawing created above was already written.
    if (changedPictures && !needsDrawing)
        writeDrawing(sheet, sheet.origin().drawingPart);
}

// The sheet's current relationships are read from the parts, including any set earlier in this
// save, and the drawing relationship is appended to them.
QString PackageWriter::addDrawingRelationship(const QString& sheetPart,
                                              const QString& drawingPart) {
    Relationships rels = relationshipsOf(m_parts, sheetPart);
    QString id =
        rels.add(types::kDrawingRelationship, partname::relativeTarget(sheetPart, drawingPart));
    m_parts.setBytes(partname::relationshipsOf(sheetPart), rels.serialize());
    return id;
}

std::vector<std::pair<QByteArray, QString>>
PackageWriter::addHyperlinkRelationships(const SheetModel& sheet, Relationships& rels) {
    // Each hyperlink gets its own external relationship, paired with the name of its cell.
    std::vector<std::pair<QByteArray, QString>> links;
    for (const SheetHyperlink& link : sheet.edits().hyperlinks)
        links.emplace_back(cellxml::cellName(link.row, link.column),
                           rels.addExternal(types::kHyperlinkRelationship, link.address));
    return links;
}

// A new empty drawing part, for example "xl/drawings/drawing1.xml", registered with its content
// type.
QString PackageWriter::createDrawing() {
    QString part =
        m_parts.unusedName(folder() + QStringLiteral("drawings/drawing"), QStringLiteral("xml"));
    m_parts.setBytes(part, newparts::emptyDrawing());
    addOverride(part, types::kDrawingContentType);
    return part;
}

void PackageWriter::writeDrawing(const SheetModel& sheet, const QString& drawingPart) {
    auto document = xml::parse(m_parts.read(drawingPart, kMaxXmlPart), drawingPart);
    pugi::xml_node root = document->document_element();
    std::vector<pugi::xml_node> anchors;
    // The anchors are collected in the same element order the reader counted, so a picture's
    // anchorIndex selects its anchor.
    for (pugi::xml_node node : root.children()) {
        if (node.type() == pugi::node_element)
            anchors.push_back(node);
    }
    Relationships rels = relationshipsOf(m_parts, drawingPart);
    bool relsChanged = false;
    std::map<QString, QString> embedded;
    for (const auto& picture : sheet.pictures()) {
        int index = picture->origin().anchorIndex;
        // An existing picture is updated in its anchor only when it was moved, and an index past
        // the anchors is skipped. New pictures are appended.
        if (index >= 0) {
            if (picture->isMoved() && index < int(anchors.size()))
                drawingxml::movePicture(anchors[size_t(index)], sheet, *picture);
            continue;
        }
        // Within this drawing, each media part gets one image relationship, shared by every
        // picture and SVG source that uses it.
        const auto embed = [&](const std::shared_ptr<const CapturedImage>& image) {
            const QString media = mediaPart(image);
            QString& id = embedded[media];
            if (id.isEmpty()) {
                id = rels.add(types::kImageRelationship,
                              partname::relativeTarget(drawingPart, media));
                relsChanged = true;
            }
            return id;
        };
        const QString id = embed(picture->image());
        const auto svg = picture->image()->svgSource();
        drawingxml::appendPicture(root, sheet, *picture, id, svg ? embed(svg) : QString());
    }
    m_parts.setBytes(drawingPart, xml::serialize(*document));
    if (relsChanged)
        m_parts.setBytes(partname::relationshipsOf(drawingPart), rels.serialize());
}

// The opened package's own media, so that a new picture with the same bytes shares its part.
void PackageWriter::addExistingMedia() {
    // The flag is set first, so a new workbook does not look again.
    m_existingMediaAdded = true;
    if (!m_source)
        return;
    // Media parts are found by a case-insensitive folder prefix, and parts removed during this
    // save are skipped. Their info stays empty because only size and bytes are compared.
    QString media = (folder() + QStringLiteral("media/")).toLower();
    const auto& names = m_source->names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].toLower().startsWith(media) || !m_parts.contains(names[i]))
            continue;
        qint64 size = m_source->uncompressedSize(qint64(i));
        auto image = std::make_shared<PackageImage>(m_source, qint64(i), size, ImageInfo{});
        m_media.emplace(size, Media{image, names[i]});
    }
}

// Identical bytes share one media part, as the application stores them.
QString PackageWriter::mediaPart(const std::shared_ptr<const CapturedImage>& image) {
    if (!image)
        throw ModelError(QStringLiteral("The workbook cannot be saved: a picture has no image."));
    if (!m_existingMediaAdded)
        addExistingMedia();
    // Candidates are those of the same size. The same image object matches at once; otherwise the
    // bytes are compared.
    auto [first, last] = m_media.equal_range(image->size());
    for (auto it = first; it != last; ++it) {
        if (it->second.image == image || it->second.image->sameBytes(*image))
            return it->second.part;
    }
    const ImageFormatNames& names = imageFormatNames(image->info().format);
    // For example, "xl/media/image1.png" when no "image1.*" part exists.
    QString part = m_parts.unusedName(folder() + QStringLiteral("media/image"),
                                      QString::fromLatin1(names.extension));
    m_parts.setMedia(part, image);
    // Media are typed by their extension through a Default entry, not by an Override per part.
    ensureDefault(QString::fromLatin1(names.extension), names.contentType);
    m_media.emplace(image->size(), Media{image, part});
    return part;
}

// Extensions are compared case-insensitively, and a new Default entry is prepended ahead of the
// existing entries.
void PackageWriter::ensureDefault(const QString& extension, const char* contentType) {
    pugi::xml_node root = m_types->document_element();
    for (pugi::xml_node node : xml::children(root, "Default")) {
        if (xml::value(node.attribute("Extension")).compare(extension, Qt::CaseInsensitive) == 0)
            return;
    }
    pugi::xml_node node = root.prepend_child(prefixed(root, "Default").constData());
    node.append_attribute("Extension").set_value(extension.toUtf8().constData());
    node.append_attribute("ContentType").set_value(contentType);
    m_typesChanged = true;
}

void PackageWriter::addOverride(const QString& part, const char* contentType) {
    // Any existing entry is removed first, so each part keeps a single Override.
    removeOverride(part);
    pugi::xml_node root = m_types->document_element();
    pugi::xml_node node = root.append_child(prefixed(root, "Override").constData());
    node.append_attribute("PartName")
        .set_value(partname::contentTypeName(part).toUtf8().constData());
    node.append_attribute("ContentType").set_value(contentType);
    m_typesChanged = true;
}

void PackageWriter::removeOverride(const QString& part) {
    pugi::xml_node root = m_types->document_element();
    // Every entry matching the part name case-insensitively is removed.
    for (pugi::xml_node node : xml::children(root, "Override")) {
        if (xml::value(node.attribute("PartName"))
                .compare(partname::contentTypeName(part), Qt::CaseInsensitive) == 0) {
            root.remove_child(node);
            m_typesChanged = true;
        }
    }
}

} // namespace tamblor::sheets
