/*
 * Holds a workbook's sheets in order with an active index, a string table shared by all its
 * sheets' cell stores, and a lazily rebuilt case-folded index of sheet names. Adding and deleting
 * sheets require the workbook to be attached to its application, and they and activateSheet call
 * changed, which sets the modified flag and notifies the application; appendSheet, used while
 * reading a file, does neither. Saving goes through the application's storage and then takes the
 * file's name and path.
 */
#include "sheets/model/WorkbookModel.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"

#include <QFileInfo>
#include <algorithm>

namespace tamblor::sheets {

WorkbookModel::WorkbookModel(SheetsApplication& application, QString name)
    : m_application(&application), m_name(std::move(name)),
      m_strings(std::make_shared<StringTable>()) {}

// Sheets can outlive the workbook through shared pointers, so their back pointer is cleared and
// they report no workbook.
WorkbookModel::~WorkbookModel() {
    for (auto& sheet : m_sheets)
        sheet->m_workbook = nullptr;
}

void WorkbookModel::setModified(bool modified) {
    m_modified = modified;
    if (m_application)
        m_application->notifyChanged();
}

std::shared_ptr<SheetModel> WorkbookModel::sheet(int number) const {
    if (number < 1 || number > sheetCount())
        throw ModelError(QStringLiteral("There is no sheet number %1 in the workbook \"%2\"; it "
                                        "holds %3 sheet(s).")
                             .arg(number)
                             .arg(m_name)
                             .arg(sheetCount()));
    return m_sheets[static_cast<size_t>(number - 1)];
}

std::shared_ptr<SheetModel> WorkbookModel::findSheet(const QString& name) const {
    // Rebuilt in one pass after a rename or removal; keys are case-folded, so "SHEET1" finds
    // "Sheet1".
    if (m_byNameStale) {
        m_byName.clear();
        for (const auto& sheet : m_sheets)
            m_byName.insert(sheet->name().toCaseFolded(), sheet);
        m_byNameStale = false;
    }
    return m_byName.value(name.toCaseFolded());
}

int WorkbookModel::sheetNumber(const SheetModel& sheet) const {
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].get() == &sheet)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::shared_ptr<SheetModel> WorkbookModel::activeSheet() const {
    if (m_sheets.empty())
        return nullptr;
    return m_sheets[static_cast<size_t>(m_activeIndex)];
}

void WorkbookModel::activateSheet(const SheetModel& sheet) {
    int number = sheetNumber(sheet);
    if (number == 0)
        throw ModelError(QStringLiteral("The sheet \"%1\" is not a sheet of the workbook \"%2\".")
                             .arg(sheet.name(), m_name));
    m_activeIndex = number - 1;
    changed();
}

QString WorkbookModel::nextSheetName() {
    for (;;) {
        // The counter advances past names in use: with the counter at 2 and a sheet called
        // "sheet2", this returns "Sheet3" and leaves the counter at 4.
        QString name = QStringLiteral("Sheet%1").arg(m_nextSheetNumber++);
        if (!findSheet(name))
            return name;
    }
}

std::shared_ptr<SheetModel> WorkbookModel::addSheet() {
    requireOpen();
    auto sheet = std::make_shared<SheetModel>(nextSheetName());
    sheet->m_workbook = this;
    sheet->cells().shareStrings(m_strings);
    // Inserted at the active index, which is left unchanged, so the new sheet lands before the old
    // active sheet and becomes the active one.
    m_sheets.insert(m_sheets.begin() + m_activeIndex, sheet);
    namesChanged();
    changed();
    return sheet;
}

void WorkbookModel::deleteSheet(const SheetModel& sheet) {
    requireOpen();
    int number = sheetNumber(sheet);
    if (number == 0)
        throw ModelError(QStringLiteral("The sheet \"%1\" is not a sheet of the workbook \"%2\".")
                             .arg(sheet.name(), m_name));
    if (sheetCount() == 1)
        throw ModelError(
            QStringLiteral("The sheet \"%1\" cannot be deleted: a workbook must contain at least "
                           "one sheet.")
                .arg(sheet.name()));
    int index = number - 1;
    // Detached first, so the removed sheet, if still held elsewhere, reports no workbook.
    m_sheets[static_cast<size_t>(index)]->m_workbook = nullptr;
    m_sheets.erase(m_sheets.begin() + index);
    namesChanged();
    // With three sheets, deleting index 0 while index 2 is active moves it to 1; deleting active
    // index 1 keeps 1, the next sheet; deleting active index 2 moves it to 1, the one before.
    if (index < m_activeIndex || m_activeIndex >= sheetCount())
        --m_activeIndex;
    changed();
}

void WorkbookModel::save() {
    if (m_filePath.isEmpty())
        throw ModelError(QStringLiteral("The workbook \"%1\" has no file yet; save it under a "
                                        "file name first.")
                             .arg(m_name));
    saveAs(m_filePath);
}

// If the storage throws, the path, name and modified flag stay as they were.
void WorkbookModel::saveAs(const QString& path) {
    requireOpen();
    m_application->storage().save(*this, path);
    setFile(path);
    setModified(false);
}

std::shared_ptr<SheetModel> WorkbookModel::appendSheet(const QString& name, SheetOrigin origin) {
    // Unlike addSheet, the name comes from outside, so its form and uniqueness are checked; no
    // change is signalled, so reading a file does not mark the workbook modified.
    checkSheetNameForm(name);
    if (findSheet(name))
        throw ModelError(QStringLiteral("The sheet name \"%1\" is used by two sheets.").arg(name));
    auto sheet = std::make_shared<SheetModel>(name, std::move(origin));
    sheet->m_workbook = this;
    sheet->cells().shareStrings(m_strings);
    m_sheets.push_back(sheet);
    // A fresh index is kept current directly; a stale one is rebuilt later from m_sheets, which
    // already holds the new sheet.
    if (!m_byNameStale)
        m_byName.insert(name.toCaseFolded(), sheet);
    return sheet;
}

void WorkbookModel::setFile(const QString& path) {
    // For "docs/report.xlsx" the name becomes "report.xlsx", and the relative path is made
    // absolute against the current directory.
    QFileInfo info(path);
    m_filePath = info.absoluteFilePath();
    m_name = info.fileName();
}

void WorkbookModel::requireOpen() const {
    // The application pointer is null once the workbook was closed or the application destroyed.
    if (!m_application)
        throw ModelError(QStringLiteral("The workbook \"%1\" is closed.").arg(m_name));
}

void WorkbookModel::changed() {
    m_modified = true;
    if (m_application)
        m_application->notifyChanged();
}

} // namespace tamblor::sheets
