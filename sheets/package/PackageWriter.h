#pragma once

#include "sheets/package/PackageParts.h"
#include "sheets/package/Relationships.h"

#include <QString>
#include <pugixml.hpp>

#include <map>
#include <memory>
#include <vector>

namespace tamblor::sheets {

class WorkbookModel;
class SheetModel;
class PictureModel;

// Saves a workbook as a package. A new workbook is written from nothing; an opened one from its
// package, changing only the parts that must change: the workbook's sheet list, sheets that gain
// a drawing or change their selected tab, drawings with new or moved pictures, relationships,
// content types, new media and new sheets. Every other part is copied as it was.
class PackageWriter {
public:
    explicit PackageWriter(const WorkbookModel& workbook);
    ~PackageWriter();
    // Writes atomically; throws ModelError.
    void save(const QString& path);

private:
    void prepare();
    void updateSheetList();
    pugi::xml_node appendSheetElement(pugi::xml_node list, const SheetModel& sheet, int sheetId);
    void removeSheetParts(const QString& relationshipId);
    void updateDefinedNames(const std::vector<QString>& before, const std::vector<QString>& after);
    void updateActiveTab();
    void writeSheet(const SheetModel& sheet);
    void writeNewSheet(const SheetModel& sheet);
    void writeOpenedSheet(const SheetModel& sheet);
    // The sheet's new relationship to the drawing; returns its id.
    QString addDrawingRelationship(const QString& sheetPart, const QString& drawingPart);
    // The sheet's new hyperlinks' targets in its relationships, with the cells they belong to.
    std::vector<std::pair<QByteArray, QString>> addHyperlinkRelationships(const SheetModel& sheet,
                                                                          Relationships& rels);
    QString createDrawing();
    void writeDrawing(const SheetModel& sheet, const QString& drawingPart);
    QString mediaPart(const std::shared_ptr<const CapturedImage>& image);
    void addExistingMedia();
    void ensureDefault(const QString& extension, const char* contentType);
    void addOverride(const QString& part, const char* contentType);
    void removeOverride(const QString& part);
    QString folder() const;

    const WorkbookModel& m_workbook;
    std::shared_ptr<ZipReader> m_source;
    QString m_workbookPart;
    QString m_activeSheetId;
    PackageParts m_parts;
    std::unique_ptr<pugi::xml_document> m_types;
    std::unique_ptr<pugi::xml_document> m_book;
    std::unique_ptr<Relationships> m_bookRels;
    bool m_typesChanged = false;
    bool m_bookChanged = false;
    bool m_bookRelsChanged = false;
    // Part and relationship id of each sheet, by the sheet.
    std::map<const SheetModel*, std::pair<QString, QString>> m_sheetParts;
    struct Media {
        std::shared_ptr<const CapturedImage> image;
        QString part;
    };
    std::multimap<qint64, Media> m_media;
    bool m_existingMediaAdded = false;
};

} // namespace tamblor::sheets
