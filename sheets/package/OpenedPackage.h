#pragma once

#include "sheets/model/WorkbookStorage.h"
#include "sheets/package/ZipReader.h"

#include <QString>
#include <memory>

namespace tamblor::sheets {

// What an opened workbook keeps of its package: the private copy of the file and where the
// workbook part lies in it.
class OpenedPackage final : public PackageOrigin {
public:
    OpenedPackage(std::shared_ptr<ZipReader> zip, QString workbookPart, QString activeSheetId)
        : m_zip(std::move(zip)), m_workbookPart(std::move(workbookPart)),
          m_activeSheetId(std::move(activeSheetId)) {}
    const std::shared_ptr<ZipReader>& zip() const { return m_zip; }
    const QString& workbookPart() const { return m_workbookPart; }
    // The relationship id of the sheet that was active in the file.
    const QString& activeSheetId() const { return m_activeSheetId; }

private:
    std::shared_ptr<ZipReader> m_zip;
    QString m_workbookPart;
    QString m_activeSheetId;
};

} // namespace tamblor::sheets
