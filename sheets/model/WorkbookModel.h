#pragma once

#include "sheets/model/SheetModel.h"
#include "sheets/model/WorkbookStorage.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace tamblor::sheets {

class SheetsApplication;

// A workbook: its sheets in order (numbered from 1), the active sheet, its name, its file and
// whether it changed since it was opened or saved.
class WorkbookModel {
public:
    WorkbookModel(SheetsApplication& application, QString name);
    ~WorkbookModel();
    WorkbookModel(const WorkbookModel&) = delete;
    WorkbookModel& operator=(const WorkbookModel&) = delete;

    // "Book1", "Book2", ... for new workbooks, the file name for opened or saved ones.
    const QString& name() const { return m_name; }
    // The file it was opened from or last saved to; empty for a new workbook.
    const QString& filePath() const { return m_filePath; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    // 1-based, in workbook order; throws ModelError outside 1..sheetCount().
    std::shared_ptr<SheetModel> sheet(int number) const;
    const std::vector<std::shared_ptr<SheetModel>>& sheets() const { return m_sheets; }
    // The sheet whose name equals `name` regardless of case, or null.
    std::shared_ptr<SheetModel> findSheet(const QString& name) const;
    // The 1-based number of the sheet in this workbook, 0 when it is not one of its sheets.
    int sheetNumber(const SheetModel& sheet) const;

    std::shared_ptr<SheetModel> activeSheet() const;
    // Throws ModelError when the sheet is not one of this workbook's.
    void activateSheet(const SheetModel& sheet);
    // A new sheet named "SheetN" (N counts up over the workbook's life, skipping names in use)
    // before the active sheet; it becomes the active sheet.
    std::shared_ptr<SheetModel> addSheet();
    // Removes the sheet; its pictures stay readable but detached. Throws ModelError for the last
    // sheet of the workbook. The sheet after it (or before it, for the last) becomes active when
    // the deleted one was active.
    void deleteSheet(const SheetModel& sheet);

    // Writes the workbook to its own file / to `path` through the application's storage; on
    // success the workbook takes the file's name and path and is no longer modified.
    void save();
    void saveAs(const QString& path);

    // For the package reader: appends a sheet as read from a file (its name checked like any
    // rename), sets the name counter and the origin of an opened file.
    std::shared_ptr<SheetModel> appendSheet(const QString& name, SheetOrigin origin = {});
    void setNextSheetNumber(int number) { m_nextSheetNumber = number; }
    void setFile(const QString& path);
    const std::shared_ptr<PackageOrigin>& packageOrigin() const { return m_origin; }
    void setPackageOrigin(std::shared_ptr<PackageOrigin> origin) { m_origin = std::move(origin); }

    // The texts of all its sheets' cells; an opened workbook's shared strings come first.
    const std::shared_ptr<StringTable>& strings() const { return m_strings; }

    // The application that holds the workbook, null once it is closed.
    SheetsApplication* application() const { return m_application; }

private:
    friend class SheetModel;
    friend class SheetsApplication;
    void requireOpen() const;
    void changed();
    QString nextSheetName();
    // A sheet's name changed or a sheet left: the name index is rebuilt when next needed.
    void namesChanged() { m_byNameStale = true; }

    SheetsApplication* m_application;
    QString m_name;
    QString m_filePath;
    bool m_modified = false;
    std::vector<std::shared_ptr<SheetModel>> m_sheets;
    int m_activeIndex = 0;
    int m_nextSheetNumber = 1;
    std::shared_ptr<PackageOrigin> m_origin;
    std::shared_ptr<StringTable> m_strings;
    // Sheets by case-folded name, so that reading a workbook of thousands of sheets does not
    // compare each new name with every sheet before it.
    mutable QHash<QString, std::shared_ptr<SheetModel>> m_byName;
    mutable bool m_byNameStale = false;
};

} // namespace tamblor::sheets
